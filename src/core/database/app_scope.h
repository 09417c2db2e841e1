#pragma once

#include "core/state/provider.h"
#include "core/utils/clock.h"

#include <QString>

namespace nivora {

class Database;

// The root of the program's state, built once in main after the database opens and handed
// to every screen. It holds the open connection, the storage folder and the clock, and the
// providers built on them; there is no other global state.
//
// Every repository and service is a provider here that watches databaseProvider (and
// storageDirectoryProvider where it keeps files), named after what it yields: the backup,
// archive and archive query services and each area's repositories join this class as they
// are written.
class AppScope {
public:
    AppScope(Database& database, const QString& storageDirectory, Clock clock = Clock());
    // A scope with no database: reading databaseProvider, or anything built on it, fails with
    // a StateException. Start-up never builds one; tests of the failure do.
    explicit AppScope(const QString& storageDirectory, Clock clock = Clock());
    AppScope(const AppScope&) = delete;
    AppScope& operator=(const AppScope&) = delete;

    // The one open connection, kept for the life of the process.
    Provider<Database*> databaseProvider;
    // The full path of the folder beside the database where the program keeps its files, with
    // no trailing separator; the platform's temporary folder when none was given.
    Provider<QString> storageDirectoryProvider;

    // The value of databaseProvider.
    Database& database() { return *databaseProvider.read(); }
    // Where every "today" and "now" comes from; tests fix it.
    Clock& clock() { return m_clock; }

private:
    Database* m_database = nullptr;
    QString m_storageDirectory;
    Clock m_clock;
};

}  // namespace nivora
