#pragma once

namespace nivora {

class Database;

// Runs "BEGIN;" on construction; "COMMIT;" on commit(). Leaving the scope without a commit
// (an exception, an early return) runs "ROLLBACK;", so no path can leave a transaction open.
class Transaction {
public:
    explicit Transaction(Database& database);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void commit();

private:
    Database& m_database;
    bool m_open = true;
};

}  // namespace nivora
