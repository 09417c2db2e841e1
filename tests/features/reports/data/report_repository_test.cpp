/*
 * Tests ReportRepository over a school with an archived session. It covers how class bands are
 * ordered across live and archived classes, and which grouping a kind really runs with. It also
 * checks that every kind builds a table under its own title, and that archiving a session leaves
 * every report's rows and totals unchanged. Each repository is built on an ArchiveQueryService
 * that shares the school's database with an ArchiveService, with nullptr for the ledger store and
 * the school's clock.
 */
#include "features/reports/data/report_repository.h"

#include "core/database/archive_service.h"
#include "features/fees/data/ledger_repository.h"
#include "support/archived_school.h"
#include "support/fixture_school.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

class ReportRepositoryTest : public ::testing::Test {
protected:
    // The ledger argument is nullptr. The fixture is declared before the repository, so its
    // database, folder and clock exist when this initializer runs.
    ReportRepositoryTest()
        : repository(std::make_shared<ArchiveQueryService>(
                         school.database(),
                         std::make_shared<ArchiveService>(school.database(), school.clock()),
                         school.folder()),
                     nullptr, school.clock()) {}

    testing::ArchivedSchool school;
    ReportRepository repository;
};

TEST_F(ReportRepositoryTest, ClassBandsFollowTheLiveClassesAndArchiveOnlyClassesComeLast) {
    // The same label in an older session: the one read last decides.
    SchoolClass older;
    older.name = QStringLiteral("Three");
    older.section = QStringLiteral("A");
    older.sessionId = school.olderSession;
    // Sort order 0 is below One - A's, so this class's key sorts first, and the expected key below
    // carries that 0.
    older.sortOrder = 0;
    school.academics().upsertClass(older);

    // classKeys maps each class label to a sort key. Judging by the two expected values, the key
    // is the sort order padded to eight digits, then name and section in lower case, joined by
    // bars.
    const ReportGrouping::ClassKeys keys = repository.classKeys();
    EXPECT_EQ(keys.value(QStringLiteral("One - A")), QStringLiteral("00000001|one|a"));
    EXPECT_EQ(keys.value(QStringLiteral("Three - A")), QStringLiteral("00000000|three|a"));

    // orderFor gives an ordering function only for groupings that need one; class grouping is one
    // of them.
    const std::optional<GroupOrderFunction> byClass = repository.orderFor(GroupBy::klass);
    ASSERT_TRUE(byClass);
    // Expected: Three - A (key 00000000) before One - A (00000001), then both Two - A rows kept
    // together. Gone - A has no key among the live classes and goes after all of them.
    const QList<QStringList> rows = {
        {"Two - A"}, {"Gone - A"}, {"One - A"}, {"Three - A"}, {"Two - A"}};
    EXPECT_EQ(
        ReportGrouping::inGroups(
            rows, 0, [](const QStringList& row) { return row; }, byClass),
        (QList<QStringList>{{"Three - A"}, {"One - A"}, {"Two - A"}, {"Two - A"}, {"Gone - A"}}));

    // Month and aging bands also get an ordering function, while each of the six groupings in the
    // loop gets none.
    EXPECT_TRUE(repository.orderFor(GroupBy::month));
    EXPECT_TRUE(repository.orderFor(GroupBy::aging));
    for (const GroupBy::Value plain : {GroupBy::none, GroupBy::status, GroupBy::method,
                                       GroupBy::category, GroupBy::kind, GroupBy::family}) {
        EXPECT_FALSE(repository.orderFor(plain)) << GroupBy(plain).label().toStdString();
    }
}

TEST_F(ReportRepositoryTest, AGroupingTheKindDoesNotOfferRunsUngrouped) {
    // effectiveGrouping keeps a grouping the kind lists and turns any other into none. Daily
    // collection and the defaulter list both offer class, while the class-wise report offers only
    // none and daily collection has no aging.
    EXPECT_EQ(ReportRepository::effectiveGrouping(ReportKind::dailyCollection, GroupBy::klass),
              GroupBy::klass);
    EXPECT_EQ(ReportRepository::effectiveGrouping(ReportKind::defaulterList, GroupBy::klass),
              GroupBy::klass);
    EXPECT_EQ(ReportRepository::effectiveGrouping(ReportKind::classWise, GroupBy::klass),
              GroupBy::none);
    EXPECT_EQ(ReportRepository::effectiveGrouping(ReportKind::dailyCollection, GroupBy::aging),
              GroupBy::none);
}

TEST_F(ReportRepositoryTest, EveryKindAnswersWithATableOfItsOwnTitle) {
    // Every pass starts from the first request for the clock's today; only the kind changes.
    ReportRequest request = ReportRequest::first(school.clock().today());
    for (const ReportKind::Value kind : ReportKind::all()) {
        request.kind = kind;
        const ReportTable table = repository.build(request);
        EXPECT_EQ(table.title, ReportKind(kind).title());
        // Each kind yields a non-empty subtitle, even a kind that lacks an input such as a
        // student.
        EXPECT_FALSE(table.subtitle.isEmpty());
    }

    // needsInput builds the table a kind shows while an input is missing. It has the kind's title,
    // the message as subtitle and the given headers, with no rows, total, tone or group column,
    // sources or numeric columns.
    const ReportTable choose = ReportRepository::needsInput(
        ReportKind::studentLedger, QStringLiteral("Choose a student to run this report."),
        {"Month", "Challan"});
    EXPECT_EQ(choose.title, QStringLiteral("Student Fee Ledger"));
    EXPECT_EQ(choose.subtitle, QStringLiteral("Choose a student to run this report."));
    EXPECT_EQ(choose.headers, (QStringList{"Month", "Challan"}));
    EXPECT_TRUE(choose.isEmpty());
    EXPECT_FALSE(choose.total || choose.toneColumn || choose.groupColumn);
    EXPECT_TRUE(choose.sources.isEmpty() && choose.numericColumns.isEmpty());
}

// Archiving moves everything on a session's challans, whatever its date, so every report over
// those dates shows the same money afterwards: a March challan paid on 3 April, an advance
// received before the session began, and the refund of what was left of an advance after the
// session ended.
TEST(ReportsOverAnArchiveTest, ArchivingLeavesEveryReportWithTheSameMoney) {
    using testing::rupees;
    testing::FixtureSchool school;
    const Session current = school.session;
    // Makes a 2024-25 session, 1 April 2024 to 31 March 2025, the fixture's session, so the bills
    // and advances below belong to it.
    school.session =
        school.addSession(QStringLiteral("2024-25"), QDate(2024, 4, 1), QDate(2025, 3, 31));
    // Sets Hina's admission date to 1 April 2024, the first day of that session.
    school.database().execute(
        QStringLiteral("UPDATE students SET admission_date = '2024-04-01' WHERE id = ?;"),
        school.hina);
    // Bilal's advance is dated 20 March 2024, before the session starts; Hina's falls inside it.
    school.advance(school.bilal, rupees(2500), QDate(2024, 3, 20), QStringLiteral("ADV-1"));
    school.advance(school.hina, rupees(3000), QDate(2025, 3, 1), QStringLiteral("ADV-2"));
    // Ali 7,500; Bilal's 2,500 and Hina's 2,500 are drawn from their advances.
    ASSERT_EQ(school.bill(2025, 3), 3);
    // Ali's March challan is paid on 3 April 2025, after the session has ended.
    school.pay(school.challanOf(school.ali, 2025, 3).id, rupees(7500), QDate(2025, 4, 3));
    // The clock moves to 5 April so the refund of 500 from Hina's advance is recorded after the
    // session's end.
    school.clock().setNow(QDateTime(QDate(2025, 4, 5), QTime(11, 0)));
    school.challans().refundAdvance(school.hina, rupees(500), PaymentMethod::cash,
                                    QStringLiteral("Left over"), school.approval());
    // Keeps the older session's id for archiving, then points the fixture back at the session it
    // started with.
    const qint64 older = *school.session.id;
    school.session = current;

    const ReportRepository repository(
        std::make_shared<ArchiveQueryService>(
            school.database(), std::make_shared<ArchiveService>(school.database(), school.clock()),
            school.folder()),
        nullptr, school.clock());
    struct Case {
        ReportKind::Value kind;
        QDate from;
        QDate to;
    };
    const QDate april(2025, 4, 1);
    const QDate marchBefore(2024, 3, 1);
    // April 2025 holds the late payment and the refund, and March 2024 holds Bilal's early
    // advance. Expenses vs collection runs on both months and the adjustments report on April.
    const Case cases[] = {
        {ReportKind::dailyCollection, april, april.addMonths(1).addDays(-1)},
        {ReportKind::dailyCollection, marchBefore, marchBefore.addMonths(1).addDays(-1)},
        {ReportKind::expensesVsCollection, april, april.addMonths(1).addDays(-1)},
        {ReportKind::expensesVsCollection, marchBefore, marchBefore.addMonths(1).addDays(-1)},
        {ReportKind::adjustments, april, april.addMonths(1).addDays(-1)},
    };
    // Each report's rows in a fixed order (the archive's rows follow the live ones), and its
    // total.
    const auto run = [&](const Case& c) {
        // Each run starts from the first request for the clock's today and overrides only kind and
        // range.
        ReportRequest request = ReportRequest::first(school.clock().today());
        request.kind = c.kind;
        request.from = c.from;
        request.to = c.to;
        const ReportTable table = repository.build(request);
        QStringList rows;
        for (const QStringList& row : table.rows) {
            rows << row.join(QLatin1Char('|'));
        }
        // Sorting the joined rows makes the comparison independent of where archived rows land.
        // The total is appended after sorting so it stays last.
        rows.sort();
        return rows << table.total.value_or(QStringList()).join(QLatin1Char('|'));
    };
    QList<QStringList> before;
    for (const Case& c : cases) {
        before << run(c);
    }
    // April's daily collection has two rows plus the total line, and it totals two entries of Rs.
    // 7,000.
    ASSERT_EQ(before.constFirst().size(), 3);
    EXPECT_TRUE(before.constFirst().constLast().endsWith(QStringLiteral("|2 entries|Rs. 7,000/-")))
        << before.constFirst().constLast().toStdString();
    // March 2024 shows one entry, Bilal's advance of Rs. 2,500.
    EXPECT_TRUE(before.at(1).constLast().endsWith(QStringLiteral("|1 entry|Rs. 2,500/-")))
        << before.at(1).constLast().toStdString();

    // After archiving the older session, every case is run again and must give the same sorted
    // rows and total as before.
    school.archive(older);
    for (int index = 0; index < std::ssize(cases); ++index) {
        EXPECT_EQ(run(cases[index]), before.at(index))
            << ReportKind(cases[index].kind).title().toStdString() << " from "
            << cases[index].from.toString(Qt::ISODate).toStdString();
    }
    // No challans remain in the live table, so every figure above now comes from the archive.
    EXPECT_EQ(school.database().scalar(QStringLiteral("SELECT COUNT(*) FROM challans;")), 0);
}

}  // namespace
}  // namespace nivora
