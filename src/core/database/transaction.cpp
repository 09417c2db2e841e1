#include "core/database/transaction.h"

#include "core/database/database.h"

namespace nivora {

Transaction::Transaction(Database& database) : m_database(database) {
    m_database.execute(QStringLiteral("BEGIN;"));
}

Transaction::~Transaction() {
    if (!m_open) {
        return;
    }
    try {
        // SQLite may already have rolled back on its own (a full disk, an interrupted
        // statement); a second ROLLBACK would then fail with nothing left to undo.
        if (m_database.inTransaction()) {
            m_database.execute(QStringLiteral("ROLLBACK;"));
        }
    } catch (...) {
        // Nothing more can be done here; the connection drops the transaction when it closes.
    }
}

void Transaction::commit() {
    m_database.execute(QStringLiteral("COMMIT;"));
    m_open = false;
}

}  // namespace nivora
