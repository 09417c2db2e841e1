/*
 * Builds every area's providers on one CoreProviders, either over an open database or with none.
 * Both constructors create the core first and then call buildAreas, which creates each area after
 * the areas it takes by reference.
 */
#include "app/app_scope.h"

#include "core/core_providers.h"
#include "features/alerts/data/alert_providers.h"
#include "features/dashboard/data/dashboard_providers.h"
#include "features/expenses/data/expense_providers.h"
#include "features/families/data/family_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/reports/data/report_providers.h"
#include "features/setup/data/setup_providers.h"
#include "features/students/data/student_providers.h"

#include <utility>

namespace nivora {

AppScope::AppScope(Database& database, const QString& storageDirectory, Clock clock)
    : m_core(std::make_unique<CoreProviders>(database, storageDirectory, std::move(clock))) {
    buildAreas();
}

AppScope::AppScope(const QString& storageDirectory, Clock clock)
    : m_core(std::make_unique<CoreProviders>(storageDirectory, std::move(clock))) {
    buildAreas();
}

// Defined here, where the area classes are complete, because destroying a unique_ptr needs the
// full type.
AppScope::~AppScope() = default;

void AppScope::buildAreas() {
    m_students = std::make_unique<StudentProviders>(*m_core);
    m_fees = std::make_unique<FeeProviders>(*m_core);
    m_families = std::make_unique<FamilyProviders>(*m_core, *m_students, *m_fees);
    m_expenses = std::make_unique<ExpenseProviders>(*m_core);
    m_reports = std::make_unique<ReportProviders>(*m_core, *m_students, *m_fees);
    // Reports are not given the expense area in their constructor; the link to the expense list is
    // added here instead, after both exist.
    m_reports->runAgainAfter(m_expenses->expenseListProvider);
    m_setup = std::make_unique<SetupProviders>(*m_core);
    m_dashboard =
        std::make_unique<DashboardProviders>(*m_core, *m_students, *m_fees, *m_expenses);
    m_alerts = std::make_unique<AlertProviders>(*m_core, *m_fees, *m_families);
}

}  // namespace nivora
