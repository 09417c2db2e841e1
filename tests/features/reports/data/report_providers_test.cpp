/*
 * Checks the report providers an AppScope builds on a fixture school. The request notifier starts
 * at the first request for 15 May 2025, and each setter changes one field while keeping the
 * others. The table provider must drop its cached table whenever any input it listens to is
 * invalidated: fees, students, the request, a manual refresh, an added provider or the archive
 * query service. The fixture owns the database, folder and clock the scope is built on.
 */
#include "features/reports/data/report_providers.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/students/data/student_providers.h"
#include "support/fixture_school.h"

#include <gtest/gtest.h>

#include <functional>

namespace nivora {
namespace {

class ReportProvidersTest : public ::testing::Test {
protected:
    // The scope is built from the fixture's database, folder and clock. Members are constructed in
    // declaration order, so school must stay declared above scope or these calls would reach an
    // unconstructed fixture.
    ReportProvidersTest() : scope(school.database(), school.folder(), school.clock()) {}

    ReportProviders& reports() { return scope.reports(); }

    testing::FixtureSchool school;
    AppScope scope;
};

TEST_F(ReportProvidersTest, TheFirstRequestIsThisMonthsCollectionsAndSettersKeepTheRest) {
    ReportRequestNotifier& request = reports().reportRequestProvider;
    // The first request for 15 May runs from 1 May to that day and is a daily collection report.
    EXPECT_EQ(request.read(), ReportRequest::first(QDate(2025, 5, 15)));

    request.setGroupBy(GroupBy::klass);
    request.setClass(school.classTwo);
    request.setStudent(school.ali);
    // setKind returns the new request. The class, student and grouping set before it, and the
    // month-start from date, survive the change of kind.
    const ReportRequest register_ = request.setKind(ReportKind::feeRegister);
    EXPECT_EQ(register_.groupBy, GroupBy::klass);
    EXPECT_EQ(register_.classId, school.classTwo);
    EXPECT_EQ(register_.studentId, school.ali);
    EXPECT_EQ(register_.from, QDate(2025, 5, 1));

    // The stored groupBy is kept through kind changes; only effectiveGrouping drops it for the
    // class-wise report. Switching to the defaulter list, which offers class grouping, brings it
    // back.
    request.setKind(ReportKind::classWise);
    EXPECT_EQ(ReportRepository::effectiveGrouping(request.read().kind, request.read().groupBy),
              GroupBy::none);
    request.setKind(ReportKind::defaulterList);
    EXPECT_EQ(ReportRepository::effectiveGrouping(request.read().kind, request.read().groupBy),
              GroupBy::klass);

    // Passing nullopt clears the class or student instead of leaving the earlier value.
    EXPECT_FALSE(request.setClass(std::nullopt).classId);
    EXPECT_FALSE(request.setStudent(std::nullopt).studentId);
    const ReportRequest last = request.setFrom(QDate(2025, 4, 1));
    EXPECT_EQ(request.setTo(QDate(2025, 4, 30)).to, QDate(2025, 4, 30));
    EXPECT_EQ(request.setCharge(QStringLiteral("Exam Fee")).charge, QStringLiteral("Exam Fee"));
    EXPECT_EQ(request.setStatus(StatusFilter::partPaid).status, StatusFilter::partPaid);
    EXPECT_TRUE(request.setIncludeUnbilled(true).includeUnbilled);
    // The setters after setFrom leave from as setFrom left it, and groupBy as it was set at the
    // start.
    EXPECT_EQ(request.read().from, last.from);
    EXPECT_EQ(request.read().groupBy, GroupBy::klass);
}

TEST_F(ReportProvidersTest, TheTableRunsAgainWheneverItsInputsChange) {
    Provider<ReportTable>& table = reports().reportTableProvider;
    // Reading the table builds it for the first request, which is the daily collection report.
    EXPECT_EQ(table.read().title, QStringLiteral("Daily Fee Collection Report"));
    // The fee list is only listened to: building the report does not run its query.
    EXPECT_FALSE(scope.fees().challanListProvider.hasValue());

    // A local provider handed to runAgainAfter, so invalidating it must also drop the cached
    // table.
    Provider<int> expenseList([] { return 0; });
    reports().runAgainAfter(expenseList);

    const QList<std::pair<const char*, std::function<void()>>> changes = {
        {"a fee write", [&] { refreshFees(scope.fees()); }},
        {"a student change", [&] { scope.students().studentListProvider.invalidate(); }},
        {"a new request", [&] { reports().reportRequestProvider.setKind(ReportKind::classWise); }},
        {"Refresh", [&] { table.invalidate(); }},
        {"an expense change", [&] { expenseList.invalidate(); }},
        {"a new archive query service", [&] { scope.core().archiveQueryProvider.invalidate(); }},
    };
    // Each pass reads so the table holds a value, applies one change, then expects the value gone.
    // The label names the change that failed.
    for (const auto& [what, change] : changes) {
        table.read();
        ASSERT_TRUE(table.hasValue()) << what;
        change();
        EXPECT_FALSE(table.hasValue()) << what;
    }
    // The final read is built for the class-wise kind that the third change set.
    EXPECT_EQ(table.read().title, QStringLiteral("Class Wise Fee Report"));
}

}  // namespace
}  // namespace nivora
