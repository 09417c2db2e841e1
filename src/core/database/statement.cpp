/*
 * Wraps one SQLite prepared statement. The constructor prepares it, the bind overloads fill
 * parameters, step walks the rows, and the readers take values by column index or by name. Every
 * failing SQLite call becomes a DatabaseException through throwFor. Column names are cached on the
 * first lookup by name. Moves pass the handle on and leave the source holding null, which
 * sqlite3_finalize accepts.
 */
#include "core/database/statement.h"

#include "core/database/database_exception.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace nivora {

namespace {

[[noreturn]] void throwFor(sqlite3* connection, int result) {
    // Without a connection there is no per-connection message, so the text comes from the result
    // code alone.
    const char* message =
        connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(result);
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE (2067) & 0xff
    // gives SQLITE_CONSTRAINT (19).
    DatabaseException error(QString::fromUtf8(message), result & 0xff);
    error.setExtendedCode(connection != nullptr ? sqlite3_extended_errcode(connection) : result);
    throw error;
}

}  // namespace

Statement::Statement(sqlite3* connection, const QString& sql)
    : m_connection(connection), m_sql(sql) {
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement in sql is compiled, because the tail pointer is null.
    const int result = sqlite3_prepare_v2(connection, utf8.constData(),
                                          static_cast<int>(utf8.size()), &m_statement, nullptr);
    if (result != SQLITE_OK) {
        throwFor(connection, result);
    }
}

Statement::Statement(Statement&& other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr)),
      m_statement(std::exchange(other.m_statement, nullptr)),
      m_sql(std::move(other.m_sql)),
      m_columns(std::move(other.m_columns)),
      m_nextColumn(std::exchange(other.m_nextColumn, 0)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The statement this object already holds is finalized before the other's is taken, so
        // assignment does not leak it.
        sqlite3_finalize(m_statement);
        m_connection = std::exchange(other.m_connection, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_sql = std::move(other.m_sql);
        m_columns = std::move(other.m_columns);
        m_nextColumn = std::exchange(other.m_nextColumn, 0);
    }
    return *this;
}

Statement::~Statement() {
    sqlite3_finalize(m_statement);
}

void Statement::check(int result) const {
    if (result != SQLITE_OK) {
        throwFor(m_connection, result);
    }
}

Statement& Statement::bind(int index, std::nullptr_t) {
    check(sqlite3_bind_null(m_statement, index));
    return *this;
}

Statement& Statement::bind(int index, int value) {
    check(sqlite3_bind_int64(m_statement, index, value));
    return *this;
}

Statement& Statement::bind(int index, qint64 value) {
    check(sqlite3_bind_int64(m_statement, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value) {
    check(sqlite3_bind_double(m_statement, index, value));
    return *this;
}

Statement& Statement::bind(int index, const QString& value) {
    // A null QString binds SQL NULL, while an empty one binds empty text, so the two stay
    // distinct.
    if (value.isNull()) {
        return bind(index, nullptr);
    }
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this method returns.
    check(sqlite3_bind_text(m_statement, index, utf8.constData(), static_cast<int>(utf8.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, const QByteArray& value) {
    check(sqlite3_bind_blob(m_statement, index, value.constData(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

bool Statement::step() {
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    // A failed step leaves the statement needing a reset before it can run again.
    sqlite3_reset(m_statement);
    throwFor(m_connection, result);
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    // sqlite3_reset alone keeps the bound values. Clearing them makes any parameter that is not
    // bound again read as NULL.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_statement);
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

bool Statement::hasColumn(const QString& name) const {
    const QList<Column>& all = columns();
    return std::any_of(all.begin(), all.end(),
                       [&name](const Column& column) { return column.name == name; });
}

const QList<Statement::Column>& Statement::columns() const {
    // The list is built on first use and then kept. A result with no columns rebuilds it on each
    // call, and it stays empty.
    if (m_columns.isEmpty()) {
        const int count = columnCount();
        m_columns.reserve(count);
        for (int index = 0; index < count; ++index) {
            const QString name = columnName(index);
            const auto same =
                std::find_if(m_columns.begin(), m_columns.end(),
                             [&name](const Column& known) { return known.name == name; });
            // A repeated name, such as an id column from both sides of a join, keeps its first
            // place in the list but points at its last column.
            if (same != m_columns.end()) {
                same->index = index;
            } else {
                m_columns.append({name, index});
            }
        }
    }
    return m_columns;
}

int Statement::indexOf(const QString& column) const {
    // Rows are read by name in the hottest loops of the program (a report reads a dozen names
    // of each of a hundred thousand rows). A name compares faster than it hashes, and a row
    // read in column order finds each name at the first try.
    const QList<Column>& all = columns();
    const qsizetype count = all.size();
    for (qsizetype step = 0; step < count; ++step) {
        // The search wraps from m_nextColumn. After reading column 2 of 5, the next lookup tries
        // 3, 4, 0, 1, 2. With no columns the loop never runs and the lookup throws.
        const qsizetype at = (m_nextColumn + step) % count;
        if (all.at(at).name == column) {
            m_nextColumn = at + 1;
            return all.at(at).index;
        }
    }
    throw DatabaseException(QStringLiteral("No column named %1 in the result.").arg(column));
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 Statement::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

QString Statement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // sqlite3_column_text gives null for a SQL NULL, which reads as a null QString.
    if (data == nullptr) {
        return {};
    }
    // The length is read after the text call, the order SQLite needs for the byte count to match
    // the UTF-8 it returned.
    return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
}

bool Statement::isNull(const QString& column) const {
    return isNull(indexOf(column));
}

qint64 Statement::integer(const QString& column) const {
    return integer(indexOf(column));
}

std::optional<qint64> Statement::optionalInteger(const QString& column) const {
    const int index = indexOf(column);
    // integer alone would read a NULL as 0, and the optional keeps that apart from a stored 0.
    if (isNull(index)) {
        return std::nullopt;
    }
    return integer(index);
}

QString Statement::text(const QString& column) const {
    return text(indexOf(column));
}

std::optional<QString> Statement::optionalText(const QString& column) const {
    const int index = indexOf(column);
    if (isNull(index)) {
        return std::nullopt;
    }
    return text(index);
}

double Statement::real(const QString& column) const {
    return sqlite3_column_double(m_statement, indexOf(column));
}

QByteArray Statement::blob(const QString& column) const {
    const int index = indexOf(column);
    const void* data = sqlite3_column_blob(m_statement, index);
    // A NULL or empty blob gives a null pointer with zero bytes, which builds an empty QByteArray.
    return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_statement, index));
}

}  // namespace nivora
