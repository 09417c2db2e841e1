#pragma once

#include "core/database/database.h"
#include "core/database/migrations.h"
#include "support/temp_folder.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace nivora::testing {

// The statement that makes a file one schema version newer than this program reads.
inline QString newerVersionStatement() {
    return QStringLiteral("PRAGMA user_version = %1;").arg(Migrations::latestVersion + 1);
}

// The bytes of a database file at `version` (the latest by default), spread over many pages
// by a long school address and changed by `change` (one statement) when it is given. The file
// is closed in SQLite's default rollback mode, so these bytes are the whole database.
inline QByteArray databaseBytes(const QString& change = QString(),
                                int version = Migrations::latestVersion) {
    TempFolder scratch;
    const QString path = scratch.file(QStringLiteral("made.db"));
    {
        Database database = Database::open(path);
        Migrations::applyUpTo(database, version);
        database.execute(QStringLiteral("INSERT INTO school_profile (id, name, address)"
                                        " VALUES (1, 'Green Field School', ?);"),
                         QString(200000, QLatin1Char('x')));
        if (!change.isEmpty()) {
            database.execute(change);
        }
        database.close();
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace nivora::testing
