// The Daily Fee Collection Report, the Fee Defaulter List and the Class Wise Fee Report on the
// school with an archived session; every figure is worked out from ReportSchool's story.

#include "reports_on_school.h"

#include "core/fmt.h"
#include "features/dashboard/data/dashboard_repository.h"
#include "features/reports/domain/report_texts.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>

namespace nivora {
namespace {

using CollectionReports = ReportsOnSchool;

// The collection's rows of March 2025: the live data first (Hina's advance, still held when
// the session was archived, and its refund), then the archive's. Bilal's March challan was
// paid from his advance, which counts on the day it came in, not again when drawn.
const QList<QStringList> kMarchLive = {
    {"20/03/2025", "20/03/2025 1:00 PM", "Advance", "104", "Hina Ahmed", "Two - A", "Bank transfer",
     "TRX-3", "Asma", "Rs. 3,000/-"},
    {"25/03/2025", "25/03/2025 4:00 PM", "Refund", "104", "Hina Ahmed", "Two - A", "Cash",
     "Paid twice by mistake", "Nadia", "-Rs. 1,000/-"},
};
const QList<QStringList> kMarchArchived = {
    {"01/03/2025", "", "Advance", "103", "Bilal Ahmed", "Two - A", "Cash", "", "", "Rs. 2,500/-"},
    {"05/03/2025", "05/03/2025 11:00 AM", "QV-2503-0001", "101", "Ali Raza", "One - A", "Cash", "",
     "Imran", "Rs. 7,000/-"},
    {"06/03/2025", "06/03/2025 12:30 PM", "QV-2503-0004", "104", "Hina Ahmed", "Two - A", "Cash",
     "", "Imran", "Rs. 2,300/-"},
    {"10/03/2025", "10/03/2025 10:15 AM", "QV-2503-0002", "102", "Sara Khan", "One - A", "Cheque",
     "CHQ-12", "Asma", "Rs. 1,500/-"},
};

TEST_F(CollectionReports, TheDailyCollectionTakesEachReceiptOnceFromWhereItIsKept) {
    struct Case {
        const char* what;
        QDate from;
        QDate to;
        QList<QStringList> rows;
        QStringList sources;
        const char* count;
        const char* total;
    };
    const QList<Case> cases = {
        // 2,500 + 7,000 + 2,300 + 1,500: the archive alone.
        {"the archive only", QDate(2025, 3, 1), QDate(2025, 3, 10), kMarchArchived, both(),
         "4 entries", "Rs. 13,300/-"},
        // 3,000 - 1,000 + 2,500 + 7,000 + 2,300 + 1,500.
        {"March, live and archived", QDate(2025, 3, 1), QDate(2025, 3, 31),
         kMarchLive + kMarchArchived, both(), "6 entries", "Rs. 15,300/-"},
        // Ali's 7,800 and Bilal's 3,000; Hina's 2,000 was drawn from her advance and Bilal's
        // 500 was voided.
        {"April, live only",
         QDate(2025, 4, 1),
         QDate(2025, 4, 30),
         {{"08/04/2025", "08/04/2025 10:00 AM", "QV-2504-0001", "101", "Ali Raza", "One - A",
           "Bank transfer", "TRX-9", "Imran", "Rs. 7,800/-"},
          {"12/04/2025", "12/04/2025 11:00 AM", "QV-2504-0002", "103", "Bilal Ahmed", "Two - A",
           "Cash", "", "Asma", "Rs. 3,000/-"}},
         {"Current data"},
         "2 entries",
         "Rs. 10,800/-"},
    };
    for (const Case& c : cases) {
        const ReportTable table =
            repository.build(request(ReportKind::dailyCollection, c.from, c.to));
        EXPECT_EQ(table.rows, c.rows) << c.what;
        EXPECT_EQ(table.sources, c.sources) << c.what;
        EXPECT_EQ(table.total, (QStringList{"Total", "", "", "", "", "", "", "", c.count, c.total}))
            << c.what;
        EXPECT_EQ(table.subtitle, ReportTexts::dateSpan(c.from, c.to)) << c.what;
        EXPECT_EQ(table.numericColumns, QSet<int>{9});
        EXPECT_FALSE(table.toneColumn || table.groupColumn);
    }

    // March, April and May together: 15,300 + 10,800 + Hina's 1,500 of 14 May, nine receipts
    // and not one of them twice.
    const ReportTable spring = repository.build(request(ReportKind::dailyCollection));
    EXPECT_EQ(spring.rows.size(), 9);
    EXPECT_EQ(spring.total->at(8), QStringLiteral("9 entries"));
    EXPECT_EQ(spring.total->at(9), QStringLiteral("Rs. 27,600/-"));
    EXPECT_EQ(spring.rows.mid(5), kMarchArchived);
}

// The dashboard and the reports count cash collected with one statement, so they agree on
// every month: the dashboard's this month (May) and last month (April) against the daily
// collection and the expenses against collection of those months; and archived March, which
// only the reports read, the two reports against each other and the story.
TEST_F(CollectionReports, TheDashboardAndTheReportsAgreeOnCashCollected) {
    const auto dailyTotal = [this](const QDate& month) {
        const ReportTable table = repository.build(
            request(ReportKind::dailyCollection, month, month.addMonths(1).addDays(-1)));
        return table.total->at(9);
    };
    const auto collectedIn = [this](const QDate& month) {
        const ReportTable table = repository.build(
            request(ReportKind::expensesVsCollection, month, month.addMonths(1).addDays(-1)));
        return table.rows.at(0).at(1);
    };
    const DashboardStats stats = DashboardRepository(school.database(), school.clock()).load();
    struct Case {
        QDate month;
        Money dashboard;
        const char* collected;
    };
    const Case cases[] = {
        {QDate(2025, 5, 1), stats.collected, "Rs. 1,500/-"},
        {QDate(2025, 4, 1), stats.collectedLastMonth, "Rs. 10,800/-"},
        {QDate(2025, 3, 1), Money(), "Rs. 15,300/-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Fmt::monthYear(c.month).toStdString());
        EXPECT_EQ(dailyTotal(c.month), QString::fromLatin1(c.collected));
        EXPECT_EQ(collectedIn(c.month), QString::fromLatin1(c.collected));
        if (c.month >= QDate(2025, 4, 1)) {
            EXPECT_EQ(c.dashboard.format(), QString::fromLatin1(c.collected));
            const auto point = std::find_if(stats.trend.cbegin(), stats.trend.cend(),
                                            [&](const MonthPoint& p) { return p.month == c.month; });
            ASSERT_NE(point, stats.trend.cend());
            EXPECT_EQ(point->collected, c.dashboard);
        }
    }
}

TEST_F(CollectionReports, TheDailyCollectionOfOneClassAndItsBands) {
    ReportRequest twoA = request(ReportKind::dailyCollection);
    twoA.classId = school.classTwo;
    const ReportTable table = repository.build(twoA);
    // Hina's advance, refund and 1,500; Bilal's 3,000; Bilal's advance; Hina's 2,300.
    EXPECT_EQ(column(table, 2), (QStringList{"Advance", "Refund", "QV-2504-0002", "QV-2504-0003",
                                             "Advance", "QV-2503-0004"}));
    EXPECT_EQ(table.total->at(9), QStringLiteral("Rs. 11,300/-"));
    EXPECT_EQ(table.subtitle, QStringLiteral("01/03/2025 to 31/05/2025  |  Two - A"));

    ReportRequest byMethod = request(ReportKind::dailyCollection);
    byMethod.groupBy = GroupBy::method;
    const ReportTable methods = repository.build(byMethod);
    EXPECT_EQ(methods.groupColumn, 6);
    EXPECT_EQ(bands(methods), (QStringList{"Bank transfer (2)", "Cash (6)", "Cheque (1)"}));
    EXPECT_EQ(methods.total->at(9), QStringLiteral("Rs. 27,600/-"));

    ReportRequest byClass = request(ReportKind::dailyCollection);
    byClass.groupBy = GroupBy::klass;
    EXPECT_EQ(bands(repository.build(byClass)), (QStringList{"One - A (3)", "Two - A (6)"}));
}

TEST_F(CollectionReports, DefaultersAreAgedFromTheirOldestChallanPastItsDueDate) {
    // April's challans fell due on 10 April; Bilal still owes 7,000 - 3,000 and Hina
    // 7,250 - 2,000 - 1,500.
    struct Case {
        QDate today;
        QStringList days;
        QStringList aging;
        const char* count;
        const char* total;
    };
    const QList<Case> cases = {
        {QDate(2025, 4, 10), {}, {}, "0 defaulters", "Rs. 0/-"},
        {QDate(2025, 4, 11), {"1", "1"}, {"1-30 days", "1-30 days"}, "2 defaulters", "Rs. 7,750/-"},
        {QDate(2025, 5, 15),
         {"35", "35"},
         {"31-60 days", "31-60 days"},
         "2 defaulters",
         "Rs. 7,750/-"},
        {QDate(2025, 6, 10),
         {"61", "61"},
         {"61-90 days", "61-90 days"},
         "2 defaulters",
         "Rs. 7,750/-"},
        {QDate(2025, 7, 15),
         {"96", "96"},
         {"Over 90 days", "Over 90 days"},
         "2 defaulters",
         "Rs. 7,750/-"},
    };
    for (const Case& c : cases) {
        school.clock().setNow(QDateTime(c.today, QTime(10, 0)));
        const ReportTable table = repository.build(request(ReportKind::defaulterList));
        EXPECT_EQ(column(table, 8), c.days) << Fmt::date(c.today).toStdString();
        EXPECT_EQ(column(table, 9), c.aging) << Fmt::date(c.today).toStdString();
        EXPECT_EQ(table.total,
                  (QStringList{"Total", "", "", "", "", "", "", "", "", c.count, c.total}));
        EXPECT_EQ(table.subtitle, QStringLiteral("As at ") + Fmt::date(c.today));
    }

    school.clock().setNow(QDateTime(QDate(2025, 5, 15), QTime(10, 0)));
    const ReportTable table = repository.build(request(ReportKind::defaulterList));
    EXPECT_EQ(table.rows, (QList<QStringList>{
                              {"103", "A3", "Bilal Ahmed", "Father of Bilal Ahmed", "Ahmed",
                               "Two - A", "0321-7654321", "1", "35", "31-60 days", "Rs. 4,000/-"},
                              {"104", "", "Hina Ahmed", "Father of Hina Ahmed", "Ahmed", "Two - A",
                               "0300123456", "1", "35", "31-60 days", "Rs. 3,750/-"},
                          }));
    EXPECT_EQ(table.numericColumns, (QSet<int>{7, 8, 10}));
    EXPECT_EQ(table.toneColumn, 9);
    EXPECT_TRUE(table.sources.isEmpty());
}

TEST_F(CollectionReports, ADefaulterOffTheRollSaysHowTheyLeftAndOneClassCanBeAsked) {
    school.database().execute(QStringLiteral("UPDATE students SET status = 'left' WHERE id = ?;"),
                              school.hina);
    ReportRequest byFamily = request(ReportKind::defaulterList);
    byFamily.groupBy = GroupBy::family;
    const ReportTable families = repository.build(byFamily);
    EXPECT_EQ(column(families, 2), (QStringList{"Bilal Ahmed", "Hina Ahmed (Left)"}));
    EXPECT_EQ(bands(families), QStringList{"Ahmed (2)"});

    ReportRequest oneA = request(ReportKind::defaulterList);
    oneA.classId = school.classOne;
    const ReportTable none = repository.build(oneA);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.subtitle, QStringLiteral("As at 15/05/2025"));

    ReportRequest twoA = request(ReportKind::defaulterList);
    twoA.classId = school.classTwo;
    twoA.groupBy = GroupBy::aging;
    const ReportTable aged = repository.build(twoA);
    EXPECT_EQ(aged.subtitle, QStringLiteral("As at 15/05/2025  |  Two - A"));
    EXPECT_EQ(bands(aged), QStringList{"31-60 days (2)"});
}

TEST_F(CollectionReports, EachClassWithWhatItWasBilledAndWhatCameIn) {
    const ReportTable table = repository.build(request(ReportKind::classWise));
    // The live challans only, April's: Two - A billed 7,000 + 7,250 and collected
    // 3,000 + 2,000 + 1,500 (6,500 of 14,250 is 45.6%); One - A billed and collected 7,800.
    EXPECT_EQ(table.rows,
              (QList<QStringList>{
                  {"Two - A", "2", "2", "Rs. 14,250/-", "Rs. 6,500/-", "Rs. 7,750/-", "46%"},
                  {"One - A", "1", "1", "Rs. 7,800/-", "Rs. 7,800/-", "Rs. 0/-", "100%"},
              }));
    // 14,300 of 22,050 is 64.9%.
    EXPECT_EQ(table.total,
              (QStringList{"Total", "", "", "Rs. 22,050/-", "Rs. 14,300/-", "Rs. 7,750/-", "65%"}));
    EXPECT_EQ(table.subtitle, QStringLiteral("All billing to date"));
    EXPECT_EQ(table.numericColumns, (QSet<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(table.sources.isEmpty());

    // Nothing billed at all: no rows and no rate to give.
    school.database().execute(QStringLiteral("DELETE FROM challans;"));
    const ReportTable empty = repository.build(request(ReportKind::classWise));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.total, (QStringList{"Total", "", "", "Rs. 0/-", "Rs. 0/-", "Rs. 0/-", "-"}));
}

}  // namespace
}  // namespace nivora
