#pragma once

#include "core/academics/academics_repository.h"
#include "core/academics/fee_head.h"
#include "core/academics/school_class.h"
#include "core/academics/session.h"
#include "core/settings/app_settings_notifier.h"
#include "core/settings/school_profile_repository.h"
#include "core/security/approvers.h"
#include "core/settings/settings_repository.h"
#include "core/state/provider.h"
#include "core/utils/clock.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/concession_repository.h"
#include "features/students/data/selected_student_id.h"
#include "features/students/data/student_filters_notifier.h"
#include "features/students/data/student_repository.h"
#include "features/students/domain/birthday.h"
#include "features/students/domain/student.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace nivora {

class ArchiveService;
class BackupService;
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
    // Backups and restores, over the connection and the storage folder.
    Provider<std::shared_ptr<BackupService>> backupServiceProvider;
    // Session archives, over the connection.
    Provider<std::shared_ptr<ArchiveService>> archiveServiceProvider;

    // The people who may approve, over the open database and the scope's clock.
    Provider<std::shared_ptr<Approvers>> approversProvider{[this](ProviderContext& context) {
        return std::make_shared<Approvers>(*context.watch(databaseProvider), m_clock);
    }};

    // Students: the repository, the roster's filter and list, the selection and the birthdays
    // of the coming week. Screens that change students invalidate studentListProvider; the
    // selected student and the birthdays follow it.
    Provider<std::shared_ptr<StudentRepository>> studentRepositoryProvider{
        [this](ProviderContext& context) {
            return std::make_shared<StudentRepository>(*context.watch(databaseProvider));
        }};
    StudentFiltersNotifier studentFiltersProvider;
    Provider<QList<Student>> studentListProvider{[this](ProviderContext& context) {
        const StudentFilters filters = context.watch(studentFiltersProvider);
        return context.watch(studentRepositoryProvider)->list(filters);
    }};
    SelectedStudentId selectedStudentIdProvider{[] { return std::optional<qint64>(); }};
    // The selected student as the roster lists it now: none when nothing is selected, when
    // the student is filtered out of the roster, or while the roster cannot be read.
    Provider<std::optional<Student>> selectedStudentProvider{
        [this](ProviderContext& context) { return selectedStudent(context); }};
    // Birthdays of active students from today through the seventh day after today.
    Provider<QList<Birthday>> upcomingBirthdaysProvider{
        [this](ProviderContext& context) { return upcomingBirthdays(context); }};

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
    Provider<QMap<qint64, SchoolClass>> classesByIdProvider{[this](ProviderContext& context) {
        return classesById(context);
    }};
    // Every session, the latest start first, then by wing.
    Provider<QList<Session>> sessionListProvider{[this](ProviderContext& context) {
        return context.watch(academicsRepositoryProvider)->sessions();
    }};

    // Fees: the challan store and the store of standing discounts, over the open database and
    // the scope's clock.
    Provider<std::shared_ptr<ChallanRepository>> challanRepositoryProvider{
        [this](ProviderContext& context) {
            return std::make_shared<ChallanRepository>(*context.watch(databaseProvider), m_clock);
        }};
    Provider<std::shared_ptr<ConcessionRepository>> concessionRepositoryProvider{
        [this](ProviderContext& context) {
            return std::make_shared<ConcessionRepository>(*context.watch(databaseProvider),
                                                          m_clock);
        }};

    // The value of databaseProvider.
    Database& database() { return *databaseProvider.read(); }
    Approvers& approvers() { return *approversProvider.read(); }
    StudentRepository& studentRepository() { return *studentRepositoryProvider.read(); }
    ChallanRepository& challanRepository() { return *challanRepositoryProvider.read(); }
    ConcessionRepository& concessionRepository() { return *concessionRepositoryProvider.read(); }
    // Where every "today" and "now" comes from; tests fix it.
    Clock& clock() { return m_clock; }

private:
    std::optional<Student> selectedStudent(ProviderContext& context);
    QList<Birthday> upcomingBirthdays(ProviderContext& context);
    QMap<qint64, SchoolClass> classesById(ProviderContext& context);

    Database* m_database = nullptr;
    QString m_storageDirectory;
    Clock m_clock;
};

}  // namespace nivora
