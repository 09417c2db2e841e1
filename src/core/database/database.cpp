/*
 * Opens and owns one SQLite connection. open sets the flags and options and hands the handle to a
 * private constructor, moves pass it on, and the destructor or close release it. Statements kept
 * by cached are dropped before the connection closes.
 */
#include "core/database/database.h"

#include "core/database/database_exception.h"

#include <sqlite3.h>

#include <utility>

namespace nivora {

Database::Database(sqlite3* connection, QString path)
    : m_connection(connection), m_path(std::move(path)) {}

Database Database::open(const QString& path, OpenMode mode) {
    // ReadWriteCreate keeps these flags; the other modes drop CREATE, so a missing file fails to
    // open instead of being made.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (mode == OpenMode::ReadWrite) {
        flags = SQLITE_OPEN_READWRITE;
    } else if (mode == OpenMode::ReadOnly) {
        flags = SQLITE_OPEN_READONLY;
    }
    sqlite3* connection = nullptr;
    // URI names are taken so a report can attach an archive read-only ("file:...?mode=ro");
    // the program's own paths are absolute, so none of them is read as a URI.
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &connection,
                                       flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    if (result != SQLITE_OK) {
        const QString message = connection != nullptr
                                    ? QString::fromUtf8(sqlite3_errmsg(connection))
                                    : QString::fromUtf8(sqlite3_errstr(result));
        // A failed open can still leave a handle, which must be released; closing a null handle
        // does nothing.
        sqlite3_close_v2(connection);
        // The low byte of a result code is its primary code.
        throw DatabaseException(message, result & 0xff);
    }
    sqlite3_extended_result_codes(connection, 1);
    // Another program (an antivirus scan, a second copy of this one) may hold the file for a
    // moment; wait for it rather than failing at once.
    sqlite3_busy_timeout(connection, 5000);
    return Database(connection, path);
}

Database::Database(Database&& other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr)),
      m_path(std::move(other.m_path)),
      m_cache(std::move(other.m_cache)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        // Cached statements belong to the old connection, so they go before it closes.
        m_cache.clear();
        sqlite3_close_v2(m_connection);
        m_connection = std::exchange(other.m_connection, nullptr);
        m_path = std::move(other.m_path);
        m_cache = std::move(other.m_cache);
    }
    return *this;
}

Database::~Database() {
    m_cache.clear();
    sqlite3_close_v2(m_connection);
}

void Database::close() {
    m_cache.clear();
    if (m_connection == nullptr) {
        return;
    }
    // This close fails with SQLITE_BUSY while any statement prepared on the connection is
    // unfinalized. The connection is then handed to the deferred close, so the object ends empty
    // even when this throws.
    const int result = sqlite3_close(m_connection);
    if (result != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_connection));
        sqlite3_close_v2(m_connection);
        m_connection = nullptr;
        throw DatabaseException(message, result & 0xff);
    }
    m_connection = nullptr;
}

Statement Database::prepare(const QString& sql) const {
    if (m_connection == nullptr) {
        throw DatabaseException(QStringLiteral("The database is not open."));
    }
    return Statement(m_connection, sql);
}

// The SQL text is the key. The first call prepares and stores the statement; later calls return
// that same object reset, even one a caller is still stepping.
Statement& Database::cached(const QString& sql) {
    const std::string key = sql.toStdString();
    auto found = m_cache.find(key);
    if (found == m_cache.end()) {
        found = m_cache.emplace(key, std::make_unique<Statement>(prepare(sql))).first;
    } else {
        found->second->reset();
    }
    return *found->second;
}

qint64 Database::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_connection);
}

int Database::changes() const {
    return sqlite3_changes(m_connection);
}

bool Database::inTransaction() const {
    return m_connection != nullptr && sqlite3_get_autocommit(m_connection) == 0;
}

}  // namespace nivora
