#pragma once

#include "core/academics/academics_repository.h"
#include "core/academics/fee_head.h"
#include "core/academics/school_class.h"
#include "core/academics/session.h"
#include "core/security/approvers.h"
#include "core/settings/app_settings_notifier.h"
#include "core/settings/school_profile.h"
#include "core/settings/school_profile_repository.h"
#include "core/settings/settings_repository.h"
#include "core/state/provider.h"
#include "core/utils/clock.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace nivora {

class ArchiveQueryService;
class ArchiveService;
class BackupService;
class Database;

// The school profile as stored and the bytes of its logo: the top of every printed page.
struct Letterhead {
    SchoolProfile profile;
    std::optional<QByteArray> logo;
};

// The foundation's providers: the open connection, the storage folder and the clock, and what
// every area builds on (settings, school profile, academic structure, approvers, backups and
// archives). Each area above keeps its own providers in a class of its own built on this one.
class CoreProviders {
public:
    CoreProviders(Database& database, const QString& storageDirectory, Clock clock = Clock());
    // No database: reading databaseProvider, or anything built on it, fails with a
    // StateException. Start-up never builds one; tests of the failure do.
    explicit CoreProviders(const QString& storageDirectory, Clock clock = Clock());
    CoreProviders(const CoreProviders&) = delete;
    CoreProviders& operator=(const CoreProviders&) = delete;

    // The one open connection, kept for the life of the process.
    Provider<Database*> databaseProvider;
    // The full path of the folder beside the database where the program keeps its files, with
    // no trailing separator; the platform's temporary folder when none was given.
    Provider<QString> storageDirectoryProvider;
    // Backups and restores, over the connection and the storage folder.
    Provider<std::shared_ptr<BackupService>> backupServiceProvider;
    // Session archives, over the connection.
    Provider<std::shared_ptr<ArchiveService>> archiveServiceProvider;
    // Report statements over the live data and the archive files a date range needs, over the
    // connection, the archives and the storage folder.
    Provider<std::shared_ptr<ArchiveQueryService>> archiveQueryProvider;

    // The people who may approve, over the open database and the clock.
    Provider<std::shared_ptr<Approvers>> approversProvider{[this](ProviderContext& context) {
        return std::make_shared<Approvers>(*context.watch(databaseProvider), m_clock);
    }};

    // Settings, school profile and academic structure. The lists keep their values until a
    // screen that changes them invalidates them; appSettingsProvider changes through its
    // save() or an invalidation.
    Provider<std::shared_ptr<SettingsRepository>> settingsRepositoryProvider{
        [this](ProviderContext& context) {
            return std::make_shared<SettingsRepository>(*context.watch(databaseProvider));
        }};
    AppSettingsNotifier appSettingsProvider{settingsRepositoryProvider};
    Provider<std::shared_ptr<SchoolProfileRepository>> schoolProfileRepositoryProvider{
        [this](ProviderContext& context) {
            return std::make_shared<SchoolProfileRepository>(*context.watch(databaseProvider));
        }};
    Provider<std::shared_ptr<AcademicsRepository>> academicsRepositoryProvider{
        [this](ProviderContext& context) {
            return std::make_shared<AcademicsRepository>(*context.watch(databaseProvider));
        }};
    // Every fee head, inactive ones included, by sort order and name.
    Provider<QList<FeeHead>> feeHeadListProvider{[this](ProviderContext& context) {
        return context.watch(academicsRepositoryProvider)->feeHeads();
    }};
    // Every class of every session, by sort order, name and section.
    Provider<QList<SchoolClass>> classListProvider{[this](ProviderContext& context) {
        return context.watch(academicsRepositoryProvider)->classes();
    }};
    // The classes of classListProvider by id; empty while that list cannot be read.
    Provider<QMap<qint64, SchoolClass>> classesByIdProvider{
        [this](ProviderContext& context) { return classesById(context); }};
    // Every session, the latest start first, then by wing.
    Provider<QList<Session>> sessionListProvider{[this](ProviderContext& context) {
        return context.watch(academicsRepositoryProvider)->sessions();
    }};

    // The school profile as stored now and the bytes of its logo, for a print service being
    // built: watches the storage folder and the profile's repository.
    Letterhead letterhead(ProviderContext& context);

    // The value of databaseProvider.
    Database& database() { return *databaseProvider.read(); }
    Approvers& approvers() { return *approversProvider.read(); }
    // Where every "today" and "now" comes from; tests fix it.
    Clock& clock() { return m_clock; }

private:
    QMap<qint64, SchoolClass> classesById(ProviderContext& context);

    Database* m_database = nullptr;
    QString m_storageDirectory;
    Clock m_clock;
};

}  // namespace nivora
