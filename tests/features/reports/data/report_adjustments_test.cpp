// Voided Receipts, the Discounts Register, and Cancellations, Write-offs and Refunds on the
// school with an archived session; every figure is worked out from ReportSchool's story.

#include "reports_on_school.h"

#include "features/fees/domain/leaving_plan.h"

namespace nivora {
namespace {

using AdjustmentReports = ReportsOnSchool;

TEST_F(AdjustmentReports, VoidedReceiptsByTheDayTheyWereVoided) {
    // Two older voids kept in the log, either side of midnight at the end of April.
    for (const char* voidedAt : {"2025-04-30T23:59:00.000", "2025-05-01T00:01:00.000"}) {
        school.database().execute(
            QStringLiteral("INSERT INTO voided_receipts (receipt_no, student_id, student_name,"
                           " gr_no, class_name, paid_on, method, amount, discounts, detail,"
                           " reason, voided_by, voided_at) VALUES (NULL, ?, 'Ali Raza', '101',"
                           " 'One - A', '2025-04-30', '', 25000, 5000, '', 'Wrong student',"
                           " 'Nadia', ?);"),
            school.ali, QString::fromLatin1(voidedAt));
    }
    const ReportTable april = repository.build(
        request(ReportKind::voidedReceipts, QDate(2025, 4, 1), QDate(2025, 4, 30)));
    EXPECT_EQ(april.rows,
              (QList<QStringList>{
                  {"21/04/2025 10:00 AM", school.voidedReceipt, "20/04/2025", "Bilal Ahmed", "103",
                   "Two - A", "Cash", "Rs. 500/-", "", "Entered twice", "Nadia"},
                  {"30/04/2025 11:59 PM", "Unnumbered", "30/04/2025", "Ali Raza", "101", "One - A",
                   "", "Rs. 250/-", "Rs. 50/-", "Wrong student", "Nadia"},
              }));
    EXPECT_EQ(april.total,
              (QStringList{"Total", "", "", "", "", "", "2 receipts", "Rs. 750/-", "", "", ""}));
    EXPECT_EQ(april.numericColumns, (QSet<int>{7, 8}));
    EXPECT_TRUE(april.sources.isEmpty());

    // The void of 21 April is not listed before its day, and is from it.
    EXPECT_TRUE(
        repository.build(request(ReportKind::voidedReceipts, QDate(2025, 4, 1), QDate(2025, 4, 20)))
            .isEmpty());
    EXPECT_EQ(
        repository
            .build(request(ReportKind::voidedReceipts, QDate(2025, 4, 21), QDate(2025, 4, 21)))
            .total->at(6),
        QStringLiteral("1 receipt"));
}

TEST_F(AdjustmentReports, TheDiscountsRegisterNeverTakesAnArchivedWriteOffForADiscount) {
    // March is in the archive: Ali's "Admission offer" and the 200 Hina was given at the
    // counter. Sara's March challan had 1,000 written off when she left; the write-off is kept
    // with the live data, and it is no discount.
    const QList<QStringList> march = {
        {"Mar 2025", "Ali Raza (101)", "One - A", "-", "Standing discount", "Admission offer",
         "Admission Fee", "Rs. 500/-"},
        {"Mar 2025", "Hina Ahmed (104)", "Two - A", "Ahmed", "At the counter",
         "Receipt " + school.hinaCounterReceipt, "Tuition Fee", "Rs. 200/-"},
    };
    // April is live: Bilal's 500 "Hardship" over his Tuition and Admission, and Hina's sibling
    // discount of 10% of her Tuition.
    const QList<QStringList> april = {
        {"Apr 2025", "Bilal Ahmed (103)", "Two - A", "Ahmed", "Standing discount", "Hardship",
         "Tuition Fee", "Rs. 166.67/-"},
        {"Apr 2025", "Bilal Ahmed (103)", "Two - A", "Ahmed", "Standing discount", "Hardship",
         "Admission Fee", "Rs. 333.33/-"},
        {"Apr 2025", "Hina Ahmed (104)", "Two - A", "Ahmed", "Sibling discount",
         "Sibling discount, 2nd child", "Tuition Fee", "Rs. 250/-"},
    };
    struct Case {
        const char* what;
        QDate from;
        QDate to;
        QList<QStringList> rows;
        QStringList total;
        const char* subtitle;
        QStringList sources;
    };
    const QList<Case> cases = {
        {"the archive only",
         QDate(2025, 3, 1),
         QDate(2025, 3, 31),
         march,
         {"Total", "", "", "", "", "", "2 discounts", "Rs. 700/-"},
         "March 2025 to March 2025, by month billed",
         both()},
        // Any day of a month takes in the whole month's billing.
        {"the live data only",
         QDate(2025, 4, 15),
         QDate(2025, 4, 20),
         april,
         {"Total", "", "", "", "", "", "3 discounts", "Rs. 750/-"},
         "April 2025 to April 2025, by month billed",
         {"Current data"}},
        {"both",
         QDate(2025, 3, 15),
         QDate(2025, 4, 20),
         april + march,
         {"Total", "", "", "", "", "", "5 discounts", "Rs. 1,450/-"},
         "March 2025 to April 2025, by month billed",
         both()},
    };
    for (const Case& c : cases) {
        const ReportTable table =
            repository.build(request(ReportKind::concessionRegister, c.from, c.to));
        EXPECT_EQ(table.rows, c.rows) << c.what;
        EXPECT_EQ(table.total, c.total) << c.what;
        EXPECT_EQ(table.subtitle, QString::fromLatin1(c.subtitle)) << c.what;
        EXPECT_EQ(table.sources, c.sources) << c.what;
    }

    // A session that ended in the middle of March still gives March's discounts to a range
    // that starts after its end.
    school.database().execute(
        QStringLiteral("UPDATE archived_sessions SET end_date = '2025-03-15';"));
    EXPECT_EQ(
        repository
            .build(request(ReportKind::concessionRegister, QDate(2025, 3, 20), QDate(2025, 3, 31)))
            .rows,
        march);

    ReportRequest grouped = request(ReportKind::concessionRegister);
    grouped.groupBy = GroupBy::month;
    EXPECT_EQ(bands(repository.build(grouped)), (QStringList{"Mar 2025 (2)", "Apr 2025 (3)"}));
    grouped.groupBy = GroupBy::kind;
    EXPECT_EQ(bands(repository.build(grouped)),
              (QStringList{"At the counter (1)", "Sibling discount (1)", "Standing discount (3)"}));
    grouped.groupBy = GroupBy::family;
    EXPECT_EQ(bands(repository.build(grouped)), (QStringList{"- (1)", "Ahmed (4)"}));
    grouped.groupBy = GroupBy::none;
    grouped.classId = school.classOne;
    const ReportTable oneA = repository.build(grouped);
    EXPECT_EQ(oneA.rows, march.mid(0, 1));
    EXPECT_EQ(oneA.subtitle, QStringLiteral("March 2025 to May 2025, by month billed  |  One - A"));
}

TEST_F(AdjustmentReports, WhatADiscountTotalHoldsBeyondItsLinesIsListedApart) {
    // Hina leaves at the end of April with the 3,750 she owes written off: live this time, and
    // still no discount.
    school.challans().leaveSchool(LeavingPlan{.studentId = school.hina,
                                              .status = StudentStatus::left,
                                              .leftOn = QDate(2025, 4, 30),
                                              .writeOffNow = testing::rupees(3750),
                                              .reason = QStringLiteral("Moved away")},
                                  school.approval());
    // An older challan whose discount total holds 300 more than its lines account for.
    school.database().execute(
        QStringLiteral("UPDATE challans SET concession_total = concession_total + 30000,"
                       " net_payable = net_payable - 30000 WHERE id = ?;"),
        school.challanOf(school.bilal, 2025, 4).id);

    const ReportTable april = repository.build(
        request(ReportKind::concessionRegister, QDate(2025, 4, 1), QDate(2025, 4, 30)));
    EXPECT_EQ(column(april, 4),
              (QStringList{"Standing discount", "Standing discount",
                           "Standing discount (not itemised)", "Sibling discount"}));
    EXPECT_EQ(april.rows.at(2),
              (QStringList{"Apr 2025", "Bilal Ahmed (103)", "Two - A", "Ahmed",
                           "Standing discount (not itemised)", "", "Not itemised", "Rs. 300/-"}));
    EXPECT_EQ(april.total->at(7), QStringLiteral("Rs. 1,050/-"));
}

TEST_F(AdjustmentReports, CancellationsWriteOffsAndRefundsInTheOrderTheyWereDone) {
    const ReportTable table = repository.build(request(ReportKind::adjustments));
    EXPECT_EQ(table.rows,
              (QList<QStringList>{
                  {"25/03/2025 4:00 PM", "Advance refunded", school.hinaAdvanceReceipt,
                   "Hina Ahmed", "104", "Two - A", "Rs. 1,000/-", "Paid twice by mistake", "Nadia"},
                  {"31/03/2025 3:00 PM", "Written off", "QV-2503-0002", "Sara Khan", "102",
                   "One - A", "Rs. 1,000/-", "Family moved to another city", "Nadia"},
                  {"03/05/2025 2:00 PM", "Challan cancelled", "QV-2505-0001", "Ali Raza", "101",
                   "One - A", "Rs. 3,500/-", "Billed before the fee was agreed", "Nadia"},
              }));
    EXPECT_EQ(table.total,
              (QStringList{"Total", "", "", "", "", "3 entries", "Rs. 5,500/-", "", ""}));
    EXPECT_EQ(table.sources, both());
    EXPECT_EQ(table.numericColumns, QSet<int>{6});

    // A refund entered without its moment is shown at the start of its day.
    school.database().execute(QStringLiteral("UPDATE advance_refunds SET created_at = NULL;"));
    const ReportTable march =
        repository.build(request(ReportKind::adjustments, QDate(2025, 3, 25), QDate(2025, 3, 25)));
    EXPECT_EQ(column(march, 0), QStringList{"25/03/2025 12:00 AM"});
    EXPECT_EQ(march.total->at(5), QStringLiteral("1 entry"));
}

}  // namespace
}  // namespace nivora
