/*
 * Tests ChallanRepository::feeTrailsFor, which gives, for each of a student's challans, the short
 * codes of the fee heads on its lines and the months in which it was paid. The fixture bills Ali
 * for April and May 2025 and keeps both challan ids. addLine() writes extra challan_items rows
 * straight into the database, with or without a fee head, so the trail is checked against lines
 * the billing did not make, and the tests also add or remove rows directly to reach odd shapes.
 */
#include "features/fees/data/challan_repository.h"

#include "core/database/database.h"
#include "support/fixture_school.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

using testing::rupees;

class ChallanFeeTrailTest : public ::testing::Test {
protected:
    ChallanFeeTrailTest() {
        school.bill(2025, 4, AppSettings(), {school.ali});
        school.bill(2025, 5, AppSettings(), {school.ali});
        april = school.challanOf(school.ali, 2025, 4).id;
        may = school.challanOf(school.ali, 2025, 5).id;
    }

    // The amount is fixed because the trail reads only which lines exist and their heads; a null
    // headId stores a line with no fee head.
    void addLine(qint64 challanId, std::optional<qint64> headId, const QString& description) {
        school.database().execute(QStringLiteral("INSERT INTO challan_items (challan_id,"
                                                 " fee_head_id, description, amount)"
                                                 " VALUES (?, ?, ?, 10000);"),
                                  challanId, headId, description);
    }

    testing::FixtureSchool school;
    qint64 april = 0;
    qint64 may = 0;
};

TEST_F(ChallanFeeTrailTest, CodesFollowTheLinesOnceEachAndMonthsFollowThePaymentDates) {
    // This line repeats the tuition head, so TF must still appear once.
    addLine(april, school.tuition, QStringLiteral("Tuition Fee (arrears)"));
    // A line with no fee head; it adds the last code, LF, after the billed heads' codes.
    addLine(april, std::nullopt, QStringLiteral("Late fee"));
    // The three payments are entered out of date order, and two fall in April.
    school.pay(april, rupees(100), QDate(2025, 4, 20));
    school.pay(april, rupees(100), QDate(2025, 4, 8));
    // Entered last, dated earliest.
    school.pay(april, rupees(100), QDate(2025, 3, 30));

    const ChallanFeeTrails trails = school.challans().feeTrailsFor(school.ali);
    // Challans with lines come in billing order, April then May.
    EXPECT_EQ(trails.challanIds(), (QList<qint64>{april, may}));
    EXPECT_EQ(trails.value(april).feeCodes, (QStringList{"TF", "CF", "AF", "SF", "LF"}));
    // Paid months are first-of-month dates, one per month and earliest first: the 30 March payment
    // gives 1 March, and the two April payments give a single 1 April.
    EXPECT_EQ(trails.value(april).paidMonths, (QList<QDate>{QDate(2025, 3, 1), QDate(2025, 4, 1)}));
    EXPECT_EQ(trails.value(may).feeCodes, (QStringList{"TF", "CF", "EF"}));
    // May has no payments, so its month list is empty.
    EXPECT_TRUE(trails.value(may).paidMonths.isEmpty());
}

TEST_F(ChallanFeeTrailTest, CodesAreTheHeadsCurrentOnesAndSharedCodesCountOnce) {
    FeeHead computer;
    for (const FeeHead& head : school.academics().feeHeads()) {
        if (head.id == school.computer) {
            computer = head;
        }
    }
    // The computer head now shares tuition's code in lower case, so May's TF, CF and EF become TF
    // and EF: codes are read from the heads as they are now, not as billed.
    computer.shortCode = QStringLiteral("tf");
    school.academics().upsertFeeHead(computer);
    EXPECT_EQ(school.challans().feeTrailsFor(school.ali).value(may).feeCodes,
              (QStringList{"TF", "EF"}));
}

TEST_F(ChallanFeeTrailTest, ChallansMetOnlyThroughPaymentsComeLastAndOthersHaveNoEntry) {
    // April is left with no lines, only a payment added directly below.
    school.database().execute(QStringLiteral("DELETE FROM challan_items WHERE challan_id = ?;"),
                              april);
    school.database().execute(QStringLiteral("INSERT INTO payments (challan_id, amount, paid_on)"
                                             " VALUES (?, 5000, '2025-04-09');"),
                              april);
    const ChallanFeeTrails trails = school.challans().feeTrailsFor(school.ali);
    // A challan known only through its payments is placed after those with lines, so April now
    // follows May.
    EXPECT_EQ(trails.challanIds(), (QList<qint64>{may, april}));
    EXPECT_TRUE(trails.value(april).feeCodes.isEmpty());
    EXPECT_EQ(trails.value(april).paidMonths, QList<QDate>{QDate(2025, 4, 1)});

    // Zara has no challans, so she gets no entries at all.
    EXPECT_TRUE(school.challans().feeTrailsFor(school.zara).isEmpty());
    EXPECT_FALSE(trails.contains(99999));
    // value() of an absent id gives an empty, default trail.
    EXPECT_EQ(trails.value(99999), ChallanFeeTrail());
}

}  // namespace
}  // namespace nivora
