#pragma once

namespace nivora {

class Database;

// Runs "BEGIN;" on construction; "COMMIT;" on commit(). Leaving the scope without a commit
// (an exception, an early return) runs "ROLLBACK;", so no path can leave a transaction open.
//
// Opened while another transaction is open, it becomes a savepoint inside it: commit()
// releases the savepoint and leaving without a commit rolls back only what was written since,
// so one repository's write can be part of a larger write and still be whole on its own.
class Transaction {
public:
    explicit Transaction(Database& database);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void commit();

private:
    Database& m_database;
    bool m_nested = false;
    bool m_open = true;
};

}  // namespace nivora
