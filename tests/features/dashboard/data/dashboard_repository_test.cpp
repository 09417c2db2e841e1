#include "features/dashboard/data/dashboard_repository.h"

#include "core/database/database_exception.h"
#include "core/fmt.h"
#include "features/fees/domain/payment_method.h"
#include "support/fixture_school.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include <algorithm>

namespace nivora {
namespace {

using testing::rupees;

const AppSettings kNoArrears = AppSettings().copyWith({.arrearsCarryForward = false});

// The fixture school with April and May 2025 billed, on 15 May 2025 at 10:00:
//   Ali pays April in full on 8 April;
//   Hina leaves 1,000 as an advance on 25 April, which May's billing spends on her April
//   challan;
//   Bilal pays 1,000 of May on 12 May;
//   Sara leaves 500 as an advance on 3 May and is paid 200 of it back on 14 May;
//   expenses of 1,000 on 20 April, 1,500 and 250 in May, and 4,000 in March.
class DashboardRepositoryTest : public ::testing::Test {
protected:
    DashboardRepositoryTest() {
        at(QDate(2025, 4, 1));
        school.bill(2025, 4, kNoArrears);
        school.pay(april(school.ali).id, april(school.ali).netPayable, QDate(2025, 4, 8));
        school.advance(school.hina, rupees(1000), QDate(2025, 4, 25), QStringLiteral("R-2"));
        at(QDate(2025, 5, 1));
        school.bill(2025, 5, kNoArrears);
        school.pay(may(school.bilal).id, rupees(1000), QDate(2025, 5, 12), QStringLiteral("R-3"));
        school.advance(school.sara, rupees(500), QDate(2025, 5, 3), QStringLiteral("R-4"));
        at(QDate(2025, 5, 14));
        school.challans().refundAdvance(school.sara, rupees(200), PaymentMethod::cash,
                                        QStringLiteral("Fees settled"), school.approval());
        for (const auto& [day, amount] : {std::pair{QDate(2025, 4, 20), 1000},
                                          {QDate(2025, 5, 2), 1500},
                                          {QDate(2025, 5, 31), 250},
                                          {QDate(2025, 3, 1), 4000}}) {
            school.database().execute(
                QStringLiteral("INSERT INTO expenses (amount, expense_date) VALUES (?, ?);"),
                rupees(amount).paisa(), Fmt::iso(day));
        }
        school.clock().setNow(QDateTime(QDate(2025, 5, 15), QTime(10, 0)));
    }

    void at(const QDate& day) { school.clock().setNow(QDateTime(day, QTime(9, 0))); }
    Challan april(qint64 student) { return school.challanOf(student, 2025, 4); }
    Challan may(qint64 student) { return school.challanOf(student, 2025, 5); }

    // Every challan, read one student at a time through the challan store.
    QList<Challan> allChallans() {
        QList<Challan> challans;
        for (const Student& student : school.roster()) {
            challans.append(school.challans().forStudent(*student.id()));
        }
        return challans;
    }

    Money billedFor(int month) {
        Money total;
        for (const Challan& challan : allChallans()) {
            if (challan.periodYear == 2025 && challan.periodMonth == month) {
                total += challan.netPayable;
            }
        }
        return total;
    }

    DashboardStats load() { return DashboardRepository(school.database(), school.clock()).load(); }

    testing::FixtureSchool school;
};

TEST_F(DashboardRepositoryTest, EachFigureMatchesTheFeeRecordsReadAnotherWay) {
    const DashboardStats stats = load();

    // May's challans as the fee desk fixture lists them: Ali 3,500, Sara 8,300, Bilal 3,500
    // and Hina 3,750.
    EXPECT_EQ(stats.billed, rupees(19050));
    EXPECT_EQ(stats.billed, billedFor(5));
    EXPECT_EQ(stats.billedLastMonth, billedFor(4));
    EXPECT_EQ(stats.studentsBilled, 4);
    // Cash in May: Bilal's 1,000 and Sara's advance of 500 less the 200 paid back; Hina's
    // challan paid out of her April advance is not counted again.
    EXPECT_EQ(stats.collected, rupees(1300));
    EXPECT_EQ(stats.collectedLastMonth, april(school.ali).netPayable + rupees(1000));
    EXPECT_EQ(stats.expenses, rupees(1750));
    EXPECT_EQ(stats.expensesLastMonth, rupees(1000));
    EXPECT_EQ(stats.netThisMonth(), rupees(1300) - rupees(1750));

    Money outstanding;
    QSet<qint64> pastDue;
    QSet<qint64> pastDueByApril;
    for (const Challan& challan : allChallans()) {
        if (challan.balance().paisa() > 0) {
            outstanding += challan.balance();
            pastDue.insert(challan.studentId);
            if (challan.dueDate < QDate(2025, 4, 30)) {
                pastDueByApril.insert(challan.studentId);
            }
        }
    }
    EXPECT_EQ(stats.outstanding, outstanding);
    // At the end of April: April's billing less Ali's payment and Hina's advance, which May's
    // billing spent on her April challan as paid on the day it came in (May's challans were
    // issued on 1 May).
    EXPECT_EQ(stats.outstandingLastMonth,
              billedFor(4) - april(school.ali).netPayable - rupees(1000));
    EXPECT_EQ(stats.defaulters, pastDue.size());
    EXPECT_EQ(stats.defaultersLastMonth, pastDueByApril.size());

    // Ali, Sara, Bilal, Hina and Zara are active, Omar is not; Sara came in May, and Hina,
    // Omar and Zara in April.
    EXPECT_EQ(stats.activeStudents, 5);
    EXPECT_EQ(stats.admissions, 1);
    EXPECT_EQ(stats.admissionsLastMonth, 3);
    EXPECT_EQ(stats.averageFeePerStudent(), Money(rupees(19050).paisa() / 4));
}

TEST_F(DashboardRepositoryTest, TheTrendRunsTwelveMonthsToThisOne) {
    const DashboardStats stats = load();
    ASSERT_EQ(stats.trend.size(), 12);
    EXPECT_EQ(stats.trend.constFirst().month, QDate(2024, 6, 1));
    EXPECT_EQ(stats.trend.constLast().month, QDate(2025, 5, 1));
    for (int index = 0; index < 10; ++index) {
        EXPECT_EQ(stats.trend.at(index).billed, Money()) << index;
        EXPECT_EQ(stats.trend.at(index).collected, Money()) << index;
    }
    EXPECT_EQ(stats.trend.at(10),
              (MonthPoint{QDate(2025, 4, 1), stats.billedLastMonth, stats.collectedLastMonth}));
    EXPECT_EQ(stats.trend.at(11), (MonthPoint{QDate(2025, 5, 1), stats.billed, stats.collected}));
    EXPECT_FALSE(stats.isEmpty());
}

TEST_F(DashboardRepositoryTest, ByClassAgingAndTopDefaultersFollowTheBalances) {
    const DashboardStats stats = load();

    QHash<qint64, ClassRevenue> byClass;
    QHash<AgingBucket::Value, AgingSlice> aging;
    for (const Challan& challan : allChallans()) {
        const Student student = school.student(challan.studentId);
        ClassRevenue& row = byClass[student.classId()];
        row.billed += challan.netPayable;
        row.paid += challan.paid;
        if (challan.balance().paisa() > 0) {
            const AgingBucket band =
                agingBucket(challan.balance(), challan.dueDate, QDate(2025, 5, 15));
            aging[band].bucket = band;
            aging[band].amount += challan.balance();
            aging[band].count += 1;
        }
    }
    // Three has no challans; One, whose Sara came in May, was billed less than Two.
    ASSERT_EQ(stats.byClass.size(), 2);
    EXPECT_EQ(stats.byClass.at(0).className, QStringLiteral("Two - A"));
    EXPECT_EQ(stats.byClass.at(0).billed, byClass[school.classTwo].billed);
    EXPECT_EQ(stats.byClass.at(0).paid, byClass[school.classTwo].paid);
    EXPECT_EQ(stats.byClass.at(1).className, QStringLiteral("One - A"));
    EXPECT_EQ(stats.byClass.at(1).paid, byClass[school.classOne].paid);
    EXPECT_GE(stats.byClass.at(0).billed, stats.byClass.at(1).billed);

    // April is 35 days overdue and May 5 days.
    ASSERT_EQ(stats.aging.size(), 2);
    EXPECT_EQ(stats.aging.at(0), aging[AgingBucket::upTo30]);
    EXPECT_EQ(stats.aging.at(1), aging[AgingBucket::upTo60]);

    ASSERT_FALSE(stats.topDefaulters.isEmpty());
    for (qsizetype index = 1; index < stats.topDefaulters.size(); ++index) {
        EXPECT_GE(stats.topDefaulters.at(index - 1).outstanding,
                  stats.topDefaulters.at(index).outstanding);
    }
    const DefaulterRow& bilal = *std::find_if(
        stats.topDefaulters.begin(), stats.topDefaulters.end(),
        [](const DefaulterRow& row) { return row.fullName == QStringLiteral("Bilal Ahmed"); });
    EXPECT_EQ(bilal.grNo, QStringLiteral("103"));
    EXPECT_EQ(bilal.className, QStringLiteral("Two - A"));
    EXPECT_EQ(bilal.fatherName, QStringLiteral("Father of Bilal Ahmed"));
    EXPECT_EQ(bilal.outstanding, may(school.bilal).balance() + april(school.bilal).balance());
    EXPECT_EQ(bilal.daysOverdue, 35);
    EXPECT_EQ(bilal.unpaid, 2);
}

TEST_F(DashboardRepositoryTest, ADueDayIsCurrentUntilItHasPassed) {
    // On 10 May, May's challans are due today: not yet defaulters, and not yet aged.
    school.clock().setNow(QDateTime(QDate(2025, 5, 10), QTime(18, 0)));
    DashboardStats stats = load();
    ASSERT_FALSE(stats.aging.isEmpty());
    EXPECT_EQ(stats.aging.constFirst().bucket, AgingBucket::current);
    EXPECT_EQ(stats.aging.constFirst().count, 4);
    for (const DefaulterRow& row : stats.topDefaulters) {
        EXPECT_EQ(row.unpaid, 1) << row.fullName.toStdString();  // April's challan only
    }

    school.clock().setNow(QDateTime(QDate(2025, 5, 11), QTime(8, 0)));
    stats = load();
    EXPECT_EQ(stats.aging.constFirst().bucket, AgingBucket::upTo30);
    EXPECT_EQ(stats.aging.constFirst().count, 4);
}

TEST_F(DashboardRepositoryTest, AnOverpaidChallanLowersNoBandButLowersLastMonthsFigure) {
    const DashboardStats before = load();
    // 300 more than Ali's April challan asked for, paid in April.
    school.pay(april(school.ali).id, rupees(300), QDate(2025, 4, 9), QStringLiteral("R-9"));
    const DashboardStats after = load();
    EXPECT_EQ(after.outstanding, before.outstanding);
    EXPECT_EQ(after.aging, before.aging);
    EXPECT_EQ(after.outstandingLastMonth, before.outstandingLastMonth - rupees(300));
}

TEST_F(DashboardRepositoryTest, InJanuaryLastMonthIsDecemberAndTheTrendStartsInFebruary) {
    at(QDate(2026, 1, 20));
    school.bill(2025, 12, kNoArrears);
    school.bill(2026, 1, kNoArrears);
    const DashboardStats stats = load();
    EXPECT_EQ(stats.trend.constFirst().month, QDate(2025, 2, 1));
    EXPECT_EQ(stats.trend.constLast().month, QDate(2026, 1, 1));
    EXPECT_EQ(stats.billedLastMonth, stats.trend.at(10).billed);
    EXPECT_GT(stats.billedLastMonth, Money());
    EXPECT_EQ(stats.trend.at(2).billed, billedFor(4));
    EXPECT_EQ(stats.expenses, Money());
}

TEST(DashboardRepositoryEmptyTest, AnEmptySchoolLoadsAsZerosAndAFailureFailsTheLoad) {
    testing::OpenDatabase db;
    const Clock clock = Clock::fixedAt(QDateTime(QDate(2025, 5, 15), QTime(10, 0)));
    DashboardRepository repository(db.database(), clock);
    const DashboardStats stats = repository.load();
    EXPECT_TRUE(stats.isEmpty());
    EXPECT_EQ(stats.trend.size(), 12);
    EXPECT_TRUE(stats.byClass.isEmpty());
    EXPECT_TRUE(stats.aging.isEmpty());
    EXPECT_TRUE(stats.topDefaulters.isEmpty());

    db.database().execute(QStringLiteral("ALTER TABLE expenses RENAME TO expenses_gone;"));
    EXPECT_THROW(repository.load(), DatabaseException);
}

}  // namespace
}  // namespace nivora
