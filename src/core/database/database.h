#pragma once

#include "core/database/statement.h"

#include <QString>

#include <memory>
#include <unordered_map>

struct sqlite3;

namespace nivora {

// One open SQLite connection. Every statement binds its values to "?" parameters; nothing
// is ever spliced into SQL text. Closes the connection on destruction.
class Database {
public:
    enum class OpenMode { ReadWriteCreate, ReadWrite, ReadOnly };

    static Database open(const QString& path, OpenMode mode = OpenMode::ReadWriteCreate);

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // Prepares a new statement.
    Statement prepare(const QString& sql) const;

    // A statement prepared once per connection and kept, for statements that run many times;
    // it comes back reset, with no bindings.
    Statement& cached(const QString& sql);

    // Runs one statement with its parameters bound in order; returns the rows changed.
    template <typename... Args>
    int execute(const QString& sql, const Args&... args) {
        Statement statement = prepare(sql);
        statement.bindAll(args...);
        statement.run();
        return changes();
    }

    // The first column of the first row as an integer; 0 when there is no row or it is NULL.
    template <typename... Args>
    qint64 scalar(const QString& sql, const Args&... args) const {
        Statement statement = prepare(sql);
        statement.bindAll(args...);
        if (!statement.step() || statement.isNull(0)) {
            return 0;
        }
        return statement.integer(0);
    }

    // The first column of the first row as text; a null QString when there is none.
    template <typename... Args>
    QString scalarText(const QString& sql, const Args&... args) const {
        Statement statement = prepare(sql);
        statement.bindAll(args...);
        if (!statement.step()) {
            return {};
        }
        return statement.text(0);
    }

    qint64 lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;
    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_connection; }

    // Closes the connection now and reports a failure to do so; afterwards the object is empty.
    void close();
    bool isOpen() const { return m_connection != nullptr; }

private:
    Database(sqlite3* connection, QString path);

    sqlite3* m_connection = nullptr;
    QString m_path;
    std::unordered_map<std::string, std::unique_ptr<Statement>> m_cache;
};

}  // namespace nivora
