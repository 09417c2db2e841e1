#pragma once

#include <QString>

namespace nivora {

// What the first hundred bytes of a file and its size say about it as a SQLite database,
// read with plain file calls. Start-up reads this before SQLite touches a file, so a file
// that is not a database, or was cut short, is recognised before anything could write into
// it. It costs one small read, whatever the size of the database.
class DatabaseFileHeader {
public:
    enum class Condition {
        // No file, or a file of no bytes: SQLite treats it as a new database.
        Empty,
        // A file that does not begin as a SQLite database does.
        NotADatabase,
        // A SQLite database cut short: its size is no whole number of pages, or it holds
        // fewer pages than its header counts while no write-ahead log holds the rest.
        Damaged,
        // Nothing found wrong; damage inside the pages shows only when they are read.
        Sound,
        // The file exists but could not be read.
        Unreadable,
    };

    static DatabaseFileHeader read(const QString& path);

    Condition condition() const { return m_condition; }
    bool isSound() const { return m_condition == Condition::Sound; }
    // The schema version recorded in the header (SQLite's user_version); 0 unless sound.
    int userVersion() const { return m_userVersion; }

private:
    DatabaseFileHeader(Condition condition, int userVersion)
        : m_condition(condition), m_userVersion(userVersion) {}

    Condition m_condition;
    int m_userVersion;
};

}  // namespace nivora
