#include "core/database/migrations.h"

#include "core/database/database.h"
#include "core/database/migration_steps.h"
#include "core/database/transaction.h"
#include "core/database/migration_exception.h"

namespace nivora {

int Migrations::userVersion(const Database& database) {
    return static_cast<int>(database.scalar(QStringLiteral("PRAGMA user_version;")));
}

QString Migrations::foreignKeyMessage(const QStringList& tables) {
    return QStringLiteral(
               "The upgrade left rows that point at records which no longer exist (%1). "
               "Nothing has been changed.")
        .arg(tables.join(QStringLiteral(", ")));
}

void Migrations::apply(Database& database) { applyUpTo(database, latestVersion); }

void Migrations::applyUpTo(Database& database, int target) {
    int version = userVersion(database);
    if (version >= target) {
        return;
    }
    // Dropping the old copy of a rebuilt table must neither delete nor null the rows that
    // point at it, and SQLite refuses to change this pragma inside a transaction.
    const bool foreignKeysWereOn = database.scalar(QStringLiteral("PRAGMA foreign_keys;")) == 1;
    if (foreignKeysWereOn) {
        database.execute(QStringLiteral("PRAGMA foreign_keys = OFF;"));
    }
    database.execute(QStringLiteral("PRAGMA legacy_alter_table = ON;"));
    auto restorePragmas = [&] {
        database.execute(QStringLiteral("PRAGMA legacy_alter_table = OFF;"));
        if (foreignKeysWereOn) {
            database.execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
        }
    };
    try {
        while (version < target) {
            runVersion(database, version + 1);
            ++version;
        }
    } catch (...) {
        restorePragmas();
        throw;
    }
    restorePragmas();
}

void Migrations::runVersion(Database& database, int version) {
    Transaction transaction(database);
    MigrationSteps::run(database, version);
    checkForeignKeys(database);
    // The new number is written after the foreign-key check and in the same transaction as that
    // version's changes, so a check that throws never lets it commit.
    database.execute(QStringLiteral("PRAGMA user_version = %1;").arg(version));
    transaction.commit();
}

void Migrations::checkForeignKeys(Database& database) {
    Statement check = database.prepare(QStringLiteral("PRAGMA foreign_key_check;"));
    QStringList tables;
    // Each violation row names its table in column 0, and a table is listed once however many of
    // its rows break.
    while (check.step()) {
        const QString table = check.text(0);
        if (!tables.contains(table)) {
            tables.append(table);
        }
    }
    if (!tables.isEmpty()) {
        throw MigrationException(foreignKeyMessage(tables));
    }
}

}  // namespace nivora
