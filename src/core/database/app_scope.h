#pragma once

#include "core/academics/academics_repository.h"
#include "core/academics/fee_head.h"
#include "core/academics/school_class.h"
#include "core/academics/session.h"
#include "core/security/approvers.h"
#include "core/settings/app_settings_notifier.h"
#include "core/settings/school_profile_repository.h"
#include "core/settings/settings_repository.h"
#include "core/state/provider.h"
#include "core/state/provider_family.h"
#include "core/state/provider_list.h"
#include "core/utils/clock.h"
#include "features/fees/data/challan_filters_notifier.h"
#include "features/fees/data/challan_print_service.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/challan_view_notifier.h"
#include "features/fees/data/concession_repository.h"
#include "features/fees/data/installment_plan_repository.h"
#include "features/fees/data/ledger_print_service.h"
#include "features/fees/data/ledger_repository.h"
#include "features/fees/data/receipt_print_service.h"
#include "features/fees/domain/challan.h"
#include "features/fees/domain/challan_row.h"
#include "features/fees/domain/concession.h"
#include "features/fees/domain/installment_plan.h"
#include "features/fees/domain/payment.h"
#include "features/fees/domain/receipt_summary.h"
#include "features/fees/domain/student_ledger.h"
#include "features/students/data/selected_student_id.h"
#include "features/students/data/student_filters_notifier.h"
#include "features/students/data/student_repository.h"
#include "features/students/domain/birthday.h"
#include "features/students/domain/student.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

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
    Provider<QMap<qint64, SchoolClass>> classesByIdProvider{
        [this](ProviderContext& context) { return classesById(context); }};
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

    // The instalment plans and the student ledger, over the open database and the scope's
    // clock.
    Provider<std::shared_ptr<InstallmentPlanRepository>> installmentPlanRepositoryProvider{
        [this](ProviderContext& context) {
            return std::make_shared<InstallmentPlanRepository>(*context.watch(databaseProvider),
                                                               m_clock);
        }};
    Provider<std::shared_ptr<LedgerRepository>> ledgerRepositoryProvider{
        [this](ProviderContext& context) { return newLedgerRepository(context); }};

    // A student's fee data, one value per student id, each read through its repository.
    ProviderFamily<qint64, QList<Challan>> studentChallansProvider{
        [this](ProviderContext& context, qint64 studentId) {
            return context.watch(challanRepositoryProvider)->forStudent(studentId);
        }};
    // Newest payment date first, then newest id.
    ProviderFamily<qint64, QList<Payment>> studentPaymentsProvider{
        [this](ProviderContext& context, qint64 studentId) {
            return context.watch(challanRepositoryProvider)->paymentsForStudent(studentId);
        }};
    // The student's receipts, one per number.
    ProviderFamily<qint64, QList<ReceiptSummary>> studentReceiptsProvider{
        [this](ProviderContext& context, qint64 studentId) {
            return context.watch(challanRepositoryProvider)->receiptsFor(studentId);
        }};
    // The student's plans by challan id.
    ProviderFamily<qint64, QMap<qint64, InstallmentPlan>> studentPlansProvider{
        [this](ProviderContext& context, qint64 studentId) {
            return studentPlans(context, studentId);
        }};
    // Built for the moment it is built; nothing once the student is gone.
    ProviderFamily<qint64, std::optional<StudentLedger>> studentLedgerProvider{
        [this](ProviderContext& context, qint64 studentId) {
            return context.watch(ledgerRepositoryProvider)->forStudent(studentId, m_clock.now());
        }};
    // Every discount of the student, ended ones included, newest first.
    ProviderFamily<qint64, QList<Concession>> studentConcessionsProvider{
        [this](ProviderContext& context, qint64 studentId) {
            return context.watch(concessionRepositoryProvider)->forStudent(studentId);
        }};

    // The fee screen: its filters and view, which start afresh with the program and survive
    // every refresh, and the list, which follows the filters. The alerts, the dashboard and
    // the reports watch challanListProvider as the sign that fee data changed.
    ChallanFiltersNotifier challanFiltersProvider;
    ChallanViewNotifier challanViewProvider;
    Provider<QList<ChallanRow>> challanListProvider{[this](ProviderContext& context) {
        const ChallanFilters filters = context.watch(challanFiltersProvider);
        return context.watch(challanRepositoryProvider)->list(filters);
    }};
    // Every line text ever billed, in byte order.
    Provider<QStringList> chargeNamesProvider{[this](ProviderContext& context) {
        return context.watch(challanRepositoryProvider)->chargeNames();
    }};
    // Newest first.
    Provider<QList<int>> billedYearsProvider{[this](ProviderContext& context) {
        return context.watch(challanRepositoryProvider)->billedYears();
    }};

    // The three fee print services. Each reads the school profile and the logo when it is
    // built, and is built again when the settings are saved or a repository it uses changes.
    Provider<std::shared_ptr<ChallanPrintService>> challanPrintServiceProvider{
        [this](ProviderContext& context) { return challanPrintService(context); }};
    Provider<std::shared_ptr<LedgerPrintService>> ledgerPrintServiceProvider{
        [this](ProviderContext& context) { return ledgerPrintService(context); }};
    Provider<std::shared_ptr<ReceiptPrintService>> receiptPrintServiceProvider{
        [this](ProviderContext& context) { return receiptPrintService(context); }};

    // The providers of the families area that a fee write makes stale (the family list, the
    // family dues and the sibling reviews), in the order refreshFees drops them after the fee
    // providers. The families area adds each here as it builds it.
    ProviderList familyProvidersStaleAfterFees;

    // The value of databaseProvider.
    Database& database() { return *databaseProvider.read(); }
    Approvers& approvers() { return *approversProvider.read(); }
    StudentRepository& studentRepository() { return *studentRepositoryProvider.read(); }
    ChallanRepository& challanRepository() { return *challanRepositoryProvider.read(); }
    ConcessionRepository& concessionRepository() { return *concessionRepositoryProvider.read(); }
    InstallmentPlanRepository& installmentPlanRepository() {
        return *installmentPlanRepositoryProvider.read();
    }
    LedgerRepository& ledgerRepository() { return *ledgerRepositoryProvider.read(); }
    // Where every "today" and "now" comes from; tests fix it.
    Clock& clock() { return m_clock; }

private:
    std::optional<Student> selectedStudent(ProviderContext& context);
    QList<Birthday> upcomingBirthdays(ProviderContext& context);
    QMap<qint64, SchoolClass> classesById(ProviderContext& context);
    std::shared_ptr<LedgerRepository> newLedgerRepository(ProviderContext& context);
    QMap<qint64, InstallmentPlan> studentPlans(ProviderContext& context, qint64 studentId);
    // The school profile as stored now and the bytes of its logo, each print service's
    // letterhead; watches the storage folder and the profile's repository.
    std::pair<SchoolProfile, std::optional<QByteArray>> letterhead(ProviderContext& context);
    std::shared_ptr<ChallanPrintService> challanPrintService(ProviderContext& context);
    std::shared_ptr<LedgerPrintService> ledgerPrintService(ProviderContext& context);
    std::shared_ptr<ReceiptPrintService> receiptPrintService(ProviderContext& context);

    Database* m_database = nullptr;
    QString m_storageDirectory;
    Clock m_clock;
};

}  // namespace nivora
