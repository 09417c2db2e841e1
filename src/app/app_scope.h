#pragma once

#include "core/utils/clock.h"

#include <QString>

#include <memory>

namespace nivora {

class AlertProviders;
class CoreProviders;
class DashboardProviders;
class Database;
class ExpenseProviders;
class FamilyProviders;
class FeeProviders;
class ReportProviders;
class SetupProviders;
class StudentProviders;

// The root of the program's state, built once in main after the database opens and handed
// to every screen. It only builds each area's providers in order, each on the areas below it,
// and hands them out: `scope.core()`, `scope.students()`, `scope.fees()`. A new provider goes
// into its area's class; a new area adds its class here, built after the areas it uses.
class AppScope {
public:
    AppScope(Database& database, const QString& storageDirectory, Clock clock = Clock());
    // A scope with no database: reading databaseProvider, or anything built on it, fails with
    // a StateException. Start-up never builds one; tests of the failure do.
    explicit AppScope(const QString& storageDirectory, Clock clock = Clock());
    ~AppScope();
    AppScope(const AppScope&) = delete;
    AppScope& operator=(const AppScope&) = delete;

    CoreProviders& core() { return *m_core.get(); }
    StudentProviders& students() { return *m_students.get(); }
    FeeProviders& fees() { return *m_fees.get(); }
    FamilyProviders& families() { return *m_families.get(); }
    ExpenseProviders& expenses() { return *m_expenses.get(); }
    ReportProviders& reports() { return *m_reports.get(); }
    SetupProviders& setup() { return *m_setup.get(); }
    DashboardProviders& dashboard() { return *m_dashboard.get(); }
    AlertProviders& alerts() { return *m_alerts.get(); }

private:
    void buildAreas();

    // Declared in building order, so each area is destroyed before those it is built on.
    std::unique_ptr<CoreProviders> m_core;
    std::unique_ptr<StudentProviders> m_students;
    std::unique_ptr<FeeProviders> m_fees;
    std::unique_ptr<FamilyProviders> m_families;
    std::unique_ptr<ExpenseProviders> m_expenses;
    std::unique_ptr<ReportProviders> m_reports;
    std::unique_ptr<SetupProviders> m_setup;
    std::unique_ptr<DashboardProviders> m_dashboard;
    std::unique_ptr<AlertProviders> m_alerts;
};

}  // namespace nivora
