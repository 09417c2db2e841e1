/*
 * Tests FeesPageModel, the data behind the fees page. It covers the model's static text helpers
 * for counts, months, statuses, tooltips and amounts owed, and its grouping of challan rows by
 * month with their totals. It also covers the year and class choices and the loading of rows
 * against a live AppScope. The static tests build bare ChallanRow values through rowOf and need no
 * database. The fixture tests read through the fee providers, so each provider has to be
 * invalidated before the model can see new data, and they show the model keeps its last rows when
 * a load fails.
 */
#include "features/fees/data/fees_page_model.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/database/database.h"
#include "features/fees/data/fee_providers.h"
#include "support/fixture_school.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

using testing::FixtureSchool;
using testing::rupees;

// Fills only the challan fields the text and grouping helpers read; every other field keeps its
// default.
ChallanRow rowOf(const QString& number, int year, int month, Money payable, Money paid) {
    ChallanRow row;
    row.challan.challanNo = number;
    row.challan.periodYear = year;
    row.challan.periodMonth = month;
    row.challan.netPayable = payable;
    row.challan.paid = paid;
    return row;
}

TEST(FeesPageModelTexts, CountsMonthsStatusesAndTooltips) {
    EXPECT_EQ(FeesPageModel::countText(0), QStringLiteral("0 challans"));
    EXPECT_EQ(FeesPageModel::countText(1), QStringLiteral("1 challan"));
    EXPECT_EQ(FeesPageModel::countText(5000), QStringLiteral("5000 challans"));
    EXPECT_EQ(FeesPageModel::generatedText(1), QStringLiteral("1 challan generated"));
    EXPECT_EQ(FeesPageModel::generatedText(3), QStringLiteral("3 challans generated"));

    struct MonthCase {
        int year;
        int month;
        const char* shown;
    };
    // The month is shown as its short name and the year without its century and without a leading
    // zero, so 2005 shows as 5.
    for (const MonthCase& test : {MonthCase{2025, 1, "Jan 25"}, MonthCase{2030, 12, "Dec 30"},
                                  MonthCase{2005, 9, "Sep 5"}}) {
        EXPECT_EQ(FeesPageModel::monthText(rowOf({}, test.year, test.month, {}, {}).challan),
                  QString::fromUtf8(test.shown));
    }

    // Due on 10 May; seen on 15 May unless said otherwise.
    struct StatusCase {
        Money payable;
        Money paid;
        QDate today;
        const char* shown;
    };
    const QDate fifteenth(2025, 5, 15);
    // Days overdue are today less the due date: 15 May gives 5 and 11 May gives 1; on the due date
    // itself a part-paid challan is still Part paid.
    for (const StatusCase& test : {
             StatusCase{rupees(1000), rupees(1000), fifteenth, "Paid"},
             StatusCase{rupees(1000), rupees(400), QDate(2025, 5, 10), "Part paid"},
             StatusCase{rupees(1000), Money(), QDate(2025, 5, 9), "Unpaid"},
             // Part paid and past its due date: overdue, not part paid.
             StatusCase{rupees(1000), rupees(400), fifteenth, "5d overdue"},
             StatusCase{rupees(1000), Money(), QDate(2025, 5, 11), "1d overdue"},
         }) {
        Challan challan = rowOf({}, 2025, 5, test.payable, test.paid).challan;
        challan.dueDate = QDate(2025, 5, 10);
        EXPECT_EQ(FeesPageModel::statusText(challan, test.today), QString::fromUtf8(test.shown));
    }

    // A default challan has no createdAt, which gets its own wording instead of an empty date.
    Challan challan;
    EXPECT_EQ(FeesPageModel::challanToolTip(challan),
              QStringLiteral("Generated before the app kept times"));
    challan.createdAt = QDateTime(QDate(2025, 5, 1), QTime(9, 5));
    EXPECT_EQ(FeesPageModel::challanToolTip(challan),
              QStringLiteral("Generated 01/05/2025 9:05 AM"));
    // Once updatedAt is set, the tooltip adds a second line for it below the generated time.
    challan.updatedAt = QDateTime(QDate(2025, 5, 3), QTime(14, 30));
    EXPECT_EQ(FeesPageModel::challanToolTip(challan),
              QStringLiteral("Generated 01/05/2025 9:05 AM\nLast changed 03/05/2025 2:30 PM"));

    ChallanRow row;
    row.className = QStringLiteral("One - A");
    row.grNo = QStringLiteral("101");
    // Class and GR number are joined by a middle dot.
    EXPECT_EQ(FeesPageModel::studentLine(row), QStringLiteral("One - A · GR 101"));

    // "Take payment" while a paisa is owed, not once paid in full or overpaid.
    EXPECT_TRUE(FeesPageModel::owes(rowOf({}, 2025, 5, Money(100001), rupees(1000)).challan));
    EXPECT_FALSE(FeesPageModel::owes(rowOf({}, 2025, 5, rupees(1000), rupees(1000)).challan));
    EXPECT_FALSE(FeesPageModel::owes(rowOf({}, 2025, 5, rupees(1000), rupees(1200)).challan));
}

TEST(FeesPageModelGroups, FileRowsByMonthInTheOrderFirstMetWithTheirTotals) {
    const QList<ChallanRow> rows = {
        rowOf(QStringLiteral("A"), 2025, 5, rupees(1000), rupees(1000)),
        rowOf(QStringLiteral("B"), 2025, 4, rupees(2000), rupees(500)),
        rowOf(QStringLiteral("C"), 2025, 5, rupees(3000), Money()),
        rowOf(QStringLiteral("D"), 2024, 5, rupees(100), rupees(300)),
    };
    // Groups follow the first row of each month: A opens May 2025, B opens April 2025, and C joins
    // May 2025 although it comes after B; May 2024 is a different month and gets its own group.
    const QList<FeesPageModel::MonthGroup> groups = FeesPageModel::monthGroups(rows);
    ASSERT_EQ(groups.size(), 3);
    QStringList shown;
    for (const FeesPageModel::MonthGroup& group : groups) {
        QStringList numbers;
        for (const ChallanRow& row : group.rows) {
            numbers << row.challan.challanNo;
        }
        shown << group.label() + QLatin1Char(':') + numbers.join(QLatin1Char(','));
    }
    EXPECT_EQ(shown, (QStringList{"May 2025:A,C", "April 2025:B", "May 2024:D"}));
    // Totals are billed, paid and outstanding: 1000 plus 3000 billed, 1000 paid, 3000 left.
    EXPECT_EQ(groups.at(0).totals(),
              (FeesPageModel::Totals{rupees(4000), rupees(1000), rupees(3000)}));
    // An overpaid challan lowers the outstanding sum.
    EXPECT_EQ(groups.at(2).totals(),
              (FeesPageModel::Totals{rupees(100), rupees(300), rupees(-200)}));
    // Over all rows: 1000+2000+3000+100 = 6100 billed, 1000+500+0+300 = 1800 paid, and 6100 less
    // 1800 = 4300 outstanding.
    EXPECT_EQ(FeesPageModel::totalsOf(rows),
              (FeesPageModel::Totals{rupees(6100), rupees(1800), rupees(4300)}));
    EXPECT_TRUE(FeesPageModel::monthGroups({}).isEmpty());
}

class FeesPageModelTest : public ::testing::Test {
protected:
    FixtureSchool school;
    AppScope scope{school.database(), school.folder(), school.clock()};
};

TEST_F(FeesPageModelTest, OffersEveryClassAndTheBilledYearsWithTheChosenOne) {
    FeesPageModel model(scope.core(), scope.fees());
    QStringList classes;
    for (const FeesPageModel::ClassChoice& choice : model.classChoices()) {
        classes << choice.label;
    }
    EXPECT_EQ(classes, (QStringList{"One - A", "Two - A", "Three - A"}));
    // Nothing has been billed yet, so there is no year to offer.
    EXPECT_TRUE(model.yearChoices().isEmpty());

    school.bill(2025, 5);
    // The billed years are cached, so they are invalidated after billing for the model to see
    // 2025.
    scope.fees().billedYearsProvider.invalidate();
    EXPECT_EQ(model.yearChoices(), QList<int>{2025});
    // A chosen year without challans is still offered, once, newest first.
    scope.fees().challanFiltersProvider.setYear(2023);
    // 2023 goes after 2025 and, below, 2026 before it: the chosen year is merged into the list,
    // newest first.
    EXPECT_EQ(model.yearChoices(), (QList<int>{2025, 2023}));
    scope.fees().challanFiltersProvider.setYear(2025);
    EXPECT_EQ(model.yearChoices(), QList<int>{2025});
    scope.fees().challanFiltersProvider.setYear(2026);
    EXPECT_EQ(model.yearChoices(), (QList<int>{2026, 2025}));
}

TEST_F(FeesPageModelTest, AListThatCannotBeLoadedKeepsTheRowsItHad) {
    FeesPageModel model(scope.core(), scope.fees());
    // A school with no challans loads with no rows and no error.
    model.load();
    EXPECT_TRUE(model.rows().isEmpty());
    EXPECT_FALSE(model.loadError().has_value());

    school.bill(2025, 5);
    // The list is cached, so it is invalidated before load can see the four new challans.
    scope.fees().challanListProvider.invalidate();
    model.load();
    ASSERT_EQ(model.rows().size(), 4);
    // today comes from the fixture clock.
    EXPECT_EQ(model.today(), QDate(2025, 5, 15));

    // With payments renamed, the next load fails; the model keeps the four rows it had and reports
    // the database message, which names the table.
    school.database().execute(QStringLiteral("ALTER TABLE payments RENAME TO payments_gone;"));
    scope.fees().challanListProvider.invalidate();
    model.load();
    EXPECT_EQ(model.rows().size(), 4);
    ASSERT_TRUE(model.loadError().has_value());
    EXPECT_TRUE(model.loadError()->contains(QStringLiteral("payments")))
        << model.loadError()->toStdString();
}

}  // namespace
}  // namespace nivora
