#include "features/reports/data/report_repository.h"

#include "core/database/archive_service.h"
#include "features/fees/data/ledger_repository.h"
#include "support/archived_school.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

class ReportRepositoryTest : public ::testing::Test {
protected:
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
    older.sortOrder = 0;
    school.academics().upsertClass(older);

    const ReportGrouping::ClassKeys keys = repository.classKeys();
    EXPECT_EQ(keys.value(QStringLiteral("One - A")), QStringLiteral("00000001|one|a"));
    EXPECT_EQ(keys.value(QStringLiteral("Three - A")), QStringLiteral("00000000|three|a"));

    const std::optional<GroupOrderFunction> byClass = repository.orderFor(GroupBy::klass);
    ASSERT_TRUE(byClass);
    const QList<QStringList> rows = {
        {"Two - A"}, {"Gone - A"}, {"One - A"}, {"Three - A"}, {"Two - A"}};
    EXPECT_EQ(
        ReportGrouping::inGroups(
            rows, 0, [](const QStringList& row) { return row; }, byClass),
        (QList<QStringList>{{"Three - A"}, {"One - A"}, {"Two - A"}, {"Two - A"}, {"Gone - A"}}));

    EXPECT_TRUE(repository.orderFor(GroupBy::month));
    EXPECT_TRUE(repository.orderFor(GroupBy::aging));
    for (const GroupBy::Value plain : {GroupBy::none, GroupBy::status, GroupBy::method,
                                       GroupBy::category, GroupBy::kind, GroupBy::family}) {
        EXPECT_FALSE(repository.orderFor(plain)) << GroupBy(plain).label().toStdString();
    }
}

TEST_F(ReportRepositoryTest, AGroupingTheKindDoesNotOfferRunsUngrouped) {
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
    ReportRequest request = ReportRequest::first(school.clock().today());
    for (const ReportKind::Value kind : ReportKind::all()) {
        request.kind = kind;
        const ReportTable table = repository.build(request);
        EXPECT_EQ(table.title, ReportKind(kind).title());
        EXPECT_FALSE(table.subtitle.isEmpty());
    }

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

}  // namespace
}  // namespace nivora
