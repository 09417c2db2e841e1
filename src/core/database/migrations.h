#pragma once

#include <QString>
#include <QStringList>

namespace nivora {

class Database;

// Brings a database file (the live one or an archive) up to the current schema version, one
// version per transaction, with foreign-key enforcement off for the whole upgrade.
class Migrations {
public:
    static constexpr int latestVersion = 18;

    static void apply(Database& database);

    // Runs versions from+1 .. to on a file at version `from`; tests use it to build files of
    // older versions.
    static void applyUpTo(Database& database, int version);

    static int userVersion(const Database& database);

    static QString foreignKeyMessage(const QStringList& tables);

private:
    static void runVersion(Database& database, int version);
    static void checkForeignKeys(Database& database);
};

}  // namespace nivora
