#include "core/database/transaction.h"

#include "core/database/database.h"

namespace nivora {

namespace {

// One name serves every level: SQLite releases or rolls back to the innermost savepoint of
// that name, which is always this guard's own.
const QString savepointName = QStringLiteral("nivora_write");

}  // namespace

Transaction::Transaction(Database& database)
    : m_database(database), m_nested(database.inTransaction()) {
    m_database.execute(m_nested ? QStringLiteral("SAVEPOINT ") + savepointName
                                : QStringLiteral("BEGIN;"));
}

Transaction::~Transaction() {
    if (!m_open) {
        return;
    }
    try {
        // SQLite may already have rolled back on its own (a full disk, an interrupted
        // statement); a second ROLLBACK would then fail with nothing left to undo.
        if (!m_database.inTransaction()) {
            return;
        }
        if (m_nested) {
            m_database.execute(QStringLiteral("ROLLBACK TO ") + savepointName);
            m_database.execute(QStringLiteral("RELEASE ") + savepointName);
        } else {
            m_database.execute(QStringLiteral("ROLLBACK;"));
        }
    } catch (...) {
        // Nothing more can be done here; the connection drops the transaction when it closes.
    }
}

void Transaction::commit() {
    m_database.execute(m_nested ? QStringLiteral("RELEASE ") + savepointName
                                : QStringLiteral("COMMIT;"));
    m_open = false;
}

}  // namespace nivora
