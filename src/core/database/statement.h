#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace nivora {

// One prepared statement. Values are bound positionally to its "?" parameters, starting at
// 1; rows are read by column name. Owns the statement and finalizes it on destruction.
class Statement {
public:
    Statement(sqlite3* connection, const QString& sql);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& bind(int index, std::nullptr_t);
    Statement& bind(int index, int value);
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, long value) { return bind(index, static_cast<qint64>(value)); }
    Statement& bind(int index, bool value) { return bind(index, value ? 1 : 0); }
    Statement& bind(int index, double value);
    Statement& bind(int index, const QString& value);
    Statement& bind(int index, const char* value) { return bind(index, QString::fromUtf8(value)); }
    Statement& bind(int index, const QByteArray& value);
    template <typename T>
    Statement& bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bind(index, nullptr);
    }

    // Binds every argument in order to parameters 1, 2, ...
    template <typename... Args>
    Statement& bindAll(const Args&... args) {
        int index = 1;
        (bind(index++, args), ...);
        return *this;
    }

    // Advances to the next row: true while a row is available, false when done.
    bool step();
    // Runs the statement to its end, ignoring any rows.
    void run();
    // Makes the statement ready to run again; bindings are cleared.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool hasColumn(const QString& name) const;

    bool isNull(const QString& column) const;
    qint64 integer(const QString& column) const;
    std::optional<qint64> optionalInteger(const QString& column) const;
    QString text(const QString& column) const;
    std::optional<QString> optionalText(const QString& column) const;
    double real(const QString& column) const;
    QByteArray blob(const QString& column) const;

    bool isNull(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const;

    const QString& sql() const { return m_sql; }

private:
    // A column's name and its position; a name the result repeats stands for its last column.
    struct Column {
        QString name;
        int index = 0;
    };

    int indexOf(const QString& column) const;
    const QList<Column>& columns() const;
    void check(int result) const;

    sqlite3* m_connection = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    QString m_sql;
    mutable QList<Column> m_columns;
    // Where the next lookup starts: a row is mostly read in the order of its columns.
    mutable qsizetype m_nextColumn = 0;
};

}  // namespace nivora
