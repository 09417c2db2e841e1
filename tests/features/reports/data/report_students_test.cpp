// The Student Fee Ledger, the Student Fee Statement, the Fee Register and the Charge Recovery
// Report on the school with an archived session; every figure is worked out from
// ReportSchool's story.

#include "reports_on_school.h"

#include "features/reports/domain/report_texts.h"

#include <QDateTime>
#include <QTime>

namespace nivora {
namespace {

using StudentReports = ReportsOnSchool;

// Hina's ledger over 1 March to 31 May 2025, built with the ledger store the fixture supplies.
TEST_F(StudentReports, ALedgerReachesBackThroughTheArchiveAndFiltersByStatus) {
    ReportRequest hina = request(ReportKind::studentLedger);
    hina.studentId = school.hina;
    const ReportTable table = repository.build(hina);
    // April from the live data (7,250 less the 2,000 drawn from her advance and the 1,500 of
    // 14 May), then March from the archive (2,500 less 200 off at the counter, paid in full).
    const QStringList april = {"Apr 2025", "QV-2504-0003", "10/04/2025",  "Rs. 7,250/-",
                               "Rs. 0/-",  "Rs. 3,500/-",  "Rs. 3,750/-", "Overdue"};
    // In both rows the balance is charged less paid: April 7,250 − 3,500 = 3,750, still owed after
    // its due date, so Overdue; March 2,300 − 2,300 = 0, so Paid.
    const QStringList march = {"Mar 2025", "QV-2503-0004", "10/03/2025", "Rs. 2,300/-",
                               "Rs. 0/-",  "Rs. 2,300/-",  "Rs. 0/-",    "Paid"};
    EXPECT_EQ(table.rows, (QList<QStringList>{april, march}));
    // The total sums the two rows: 7,250 + 2,300 = 9,550 charged, 3,500 + 2,300 = 5,800 paid, and
    // 3,750 still owed.
    EXPECT_EQ(table.total,
              (QStringList{"Total", "", "", "Rs. 9,550/-", "", "Rs. 5,800/-", "Rs. 3,750/-", ""}));
    EXPECT_EQ(table.subtitle,
              QStringLiteral("Hina Ahmed s/o Father of Hina Ahmed  |  Two - A  |  GR 104"));
    // The rows mix live and archived challans, so both sources are named.
    EXPECT_EQ(table.sources, both());
    // Columns 3 to 6 hold money, and the status in column 7 sets each row's tone.
    EXPECT_EQ(table.numericColumns, (QSet<int>{3, 4, 5, 6}));
    EXPECT_EQ(table.toneColumn, 7);

    struct Case {
        StatusFilter status;
        QList<QStringList> rows;
        const char* subtitle;
    };
    // Each filter keeps only the rows whose status it accepts and appends its label to the
    // subtitle. On 15 May no row is part paid, so that filter leaves the table empty.
    const QList<Case> cases = {
        {StatusFilter::paid, {march}, "Settled"},
        {StatusFilter::unpaid, {april}, "Unpaid or overdue"},
        {StatusFilter::partPaid, {}, "Part paid"},
    };
    for (const Case& c : cases) {
        hina.status = c.status;
        const ReportTable filtered = repository.build(hina);
        EXPECT_EQ(filtered.rows, c.rows) << c.subtitle;
        EXPECT_TRUE(filtered.subtitle.endsWith(QStringLiteral("  |  ") + c.subtitle));
    }

    // Before its due date a challan with something paid is part paid, not overdue.
    school.clock().setNow(QDateTime(QDate(2025, 4, 5), QTime(9, 0)));
    hina.status = StatusFilter::partPaid;
    // On 5 April, before April's due date of 10/04/2025, the April row reads Part paid, and the
    // part-paid filter keeps it alone.
    EXPECT_EQ(column(repository.build(hina), 7), QStringList{"Part paid"});

    // Back on 15 May, grouping by status gives one band per status, one row in each.
    school.clock().setNow(QDateTime(QDate(2025, 5, 15), QTime(10, 0)));
    hina.status = StatusFilter::any;
    hina.groupBy = GroupBy::status;
    EXPECT_EQ(bands(repository.build(hina)), (QStringList{"Overdue (1)", "Paid (1)"}));
}

TEST_F(StudentReports, TheStudentReportsSayWhatTheyNeed) {
    ReportRequest ledger = request(ReportKind::studentLedger);
    // With no student chosen, the ledger is the prompt table: no rows, a prompt as subtitle and no
    // total.
    const ReportTable choose = repository.build(ledger);
    EXPECT_TRUE(choose.isEmpty());
    EXPECT_EQ(choose.subtitle, QStringLiteral("Choose a student to run this report."));
    EXPECT_FALSE(choose.total);

    // An id that matches no student gives an empty ledger whose subtitle only names the id.
    ledger.studentId = 999;
    const ReportTable gone = repository.build(ledger);
    EXPECT_TRUE(gone.isEmpty());
    EXPECT_EQ(gone.subtitle, QStringLiteral("Student 999"));

    ReportRequest statement = request(ReportKind::studentStatement);
    EXPECT_EQ(repository.build(statement).subtitle,
              QStringLiteral("Choose a student to run this report."));
    // The statement answers an unknown id with its own message instead of naming the id.
    statement.studentId = 999;
    EXPECT_EQ(repository.build(statement).subtitle,
              QStringLiteral("That student is no longer on the roll."));

    // Without the ledger store the statement cannot be built at all.
    const ReportRepository withoutLedgers(
        std::make_shared<ArchiveQueryService>(
            school.database(), std::make_shared<ArchiveService>(school.database(), school.clock()),
            school.folder()),
        nullptr, school.clock());
    // Even with Hina chosen, the repository built without the ledger store answers with the
    // choose-a-student prompt.
    statement.studentId = school.hina;
    EXPECT_EQ(withoutLedgers.build(statement).subtitle,
              QStringLiteral("Choose a student to run this report."));

    ReportRequest charge = request(ReportKind::chargeRecovery);
    EXPECT_EQ(repository.build(charge).subtitle,
              QStringLiteral("Choose a charge to run this report."));
    // A charge of only spaces counts as no charge. The prompt table still carries the report's
    // eight headers.
    charge.charge = QStringLiteral("   ");
    EXPECT_EQ(repository.build(charge).subtitle,
              QStringLiteral("Choose a charge to run this report."));
    EXPECT_EQ(repository.build(charge).headers,
              (QStringList{"GR No", "Student", "Class", "Month", "Charged", "Paid", "Balance",
                           "Status"}));
}

TEST_F(StudentReports, AStatementListsTheMonthsThenTheAdvances) {
    ReportRequest hina = request(ReportKind::studentStatement);
    hina.studentId = school.hina;
    const ReportTable table = repository.build(hina);
    // April's two charges, the 2,000 drawn from her advance and the 1,500 she paid, then her
    // advance of 3,000.
    EXPECT_EQ(column(table, 0),
              (QStringList{"Apr 2025", "Apr 2025", "Apr 2025", "Apr 2025", "Advance"}));
    // Charges fill column 4 and payments column 5, while column 6 is the running balance: 2,250, +
    // 5,000 = 7,250, − 2,000 = 5,250, − 1,500 = 3,750. The advance row carries no balance.
    EXPECT_EQ(column(table, 4), (QStringList{"Rs. 2,250/-", "Rs. 5,000/-", "", "", ""}));
    EXPECT_EQ(column(table, 5), (QStringList{"", "", "Rs. 2,000/-", "Rs. 1,500/-", "Rs. 3,000/-"}));
    EXPECT_EQ(column(table, 6),
              (QStringList{"Rs. 2,250/-", "Rs. 7,250/-", "Rs. 5,250/-", "Rs. 3,750/-", ""}));
    // Column 3 describes the fourth row, the 1,500 payment.
    EXPECT_EQ(table.rows.at(3).at(3),
              QStringLiteral("Cash | against Admission Fee | received by Imran | cleared arrears"));
    // The total counts one month and sums charges 2,250 + 5,000 = 7,250 and payments 2,000 + 1,500
    // = 3,500, leaving 3,750. The 3,000 advance is not part of the paid total.
    EXPECT_EQ(table.total, (QStringList{"Total", "", "", "1 month", "Rs. 7,250/-", "Rs. 3,500/-",
                                        "Rs. 3,750/-"}));
    // The subtitle ends with the clock's today, and this report lists no sources.
    EXPECT_EQ(table.subtitle,
              QStringLiteral("Hina Ahmed  |  Two - A  |  GR 104  |  as at 15/05/2025"));
    EXPECT_TRUE(table.sources.isEmpty());

    // Grouping by month puts April's four rows in one band and the advance in its own.
    hina.groupBy = GroupBy::month;
    EXPECT_EQ(bands(repository.build(hina)), (QStringList{"Apr 2025 (4)", "Advance (1)"}));
}

TEST_F(StudentReports, TheFeeRegisterListsTheChallansOfTheLiveDataAndTheArchive) {
    // Over March to May the register lists April's challans first, then March's four after them.
    const ReportTable table = repository.build(request(ReportKind::feeRegister));
    EXPECT_EQ(column(table, 0),
              (QStringList{"QV-2504-0001", "QV-2504-0002", "QV-2504-0003", "QV-2503-0001",
                           "QV-2503-0002", "QV-2503-0003", "QV-2503-0004"}));
    // Sara's 2,500 less the 1,000 written off; Hina's 2,500 less 200 off at the counter.
    EXPECT_EQ(column(table, 6),
              (QStringList{"Rs. 7,800/-", "Rs. 7,000/-", "Rs. 7,250/-", "Rs. 7,000/-",
                           "Rs. 1,500/-", "Rs. 2,500/-", "Rs. 2,300/-"}));
    // Status sits in column 9: April's first challan is paid, while the other two are overdue on
    // 15 May.
    EXPECT_EQ(column(table, 9),
              (QStringList{"Paid", "Overdue", "Overdue", "Paid", "Paid", "Paid", "Paid"}));
    // Sara's March row has charged 1,500, paid 1,500 and balance 0, and the last three columns
    // hold the month and two timestamps.
    EXPECT_EQ(table.rows.at(4),
              (QStringList{"QV-2503-0002", "01/03/2025", "10/03/2025", "102", "Sara Khan",
                           "One - A", "Rs. 1,500/-", "Rs. 1,500/-", "Rs. 0/-", "Paid", "Mar 2025",
                           "01/03/2025 9:00 AM", "31/03/2025 3:00 PM"}));
    // The totals count 7 challans. Charged is the sum of column 6, 7,800 + 7,000 + 7,250 + 7,000 +
    // 1,500 + 2,500 + 2,300 = 35,350, and 35,350 − 27,600 paid = 7,750 owed.
    EXPECT_EQ(table.total, (QStringList{"Total", "", "", "", "", "7 challans", "Rs. 35,350/-",
                                        "Rs. 27,600/-", "Rs. 7,750/-", "", "", "", ""}));
    EXPECT_EQ(table.sources, both());
    EXPECT_EQ(table.numericColumns, (QSet<int>{6, 7, 8}));
    EXPECT_EQ(table.toneColumn, 9);

    struct Case {
        const char* what;
        QDate from;
        QDate to;
        std::optional<qint64> classId;
        StatusFilter status;
        QStringList challans;
        QString subtitle;
        QStringList sources;
    };
    // Range, class and status each narrow the register and add their part to the subtitle in that
    // order. Only the April range lists the current data as its single source.
    const QList<Case> cases = {
        {"March, the archive only",
         QDate(2025, 3, 1),
         QDate(2025, 3, 31),
         std::nullopt,
         StatusFilter::any,
         {"QV-2503-0001", "QV-2503-0002", "QV-2503-0003", "QV-2503-0004"},
         "01/03/2025 to 31/03/2025",
         both()},
        {"April, the live data only",
         QDate(2025, 4, 1),
         QDate(2025, 4, 30),
         std::nullopt,
         StatusFilter::any,
         {"QV-2504-0001", "QV-2504-0002", "QV-2504-0003"},
         "01/04/2025 to 30/04/2025",
         {"Current data"}},
        {"settled",
         QDate(2025, 3, 1),
         QDate(2025, 5, 31),
         std::nullopt,
         StatusFilter::paid,
         {"QV-2504-0001", "QV-2503-0001", "QV-2503-0002", "QV-2503-0003", "QV-2503-0004"},
         "01/03/2025 to 31/05/2025  |  Settled",
         both()},
        {"owing in Two - A",
         QDate(2025, 3, 1),
         QDate(2025, 5, 31),
         school.classTwo,
         StatusFilter::unpaid,
         {"QV-2504-0002", "QV-2504-0003"},
         "01/03/2025 to 31/05/2025  |  Two - A  |  Unpaid or overdue",
         both()},
    };
    // Each case starts from the default request for its range, so only class and status differ.
    for (const Case& c : cases) {
        ReportRequest asked = request(ReportKind::feeRegister, c.from, c.to);
        asked.classId = c.classId;
        asked.status = c.status;
        const ReportTable filtered = repository.build(asked);
        EXPECT_EQ(column(filtered, 0), c.challans) << c.what;
        EXPECT_EQ(filtered.subtitle, c.subtitle) << c.what;
        EXPECT_EQ(filtered.sources, c.sources) << c.what;
    }

    ReportRequest byMonth = request(ReportKind::feeRegister);
    byMonth.groupBy = GroupBy::month;
    // Month bands come in date order, March's four before April's three, although March's rows are
    // listed after April's in the plain table.
    EXPECT_EQ(bands(repository.build(byMonth)), (QStringList{"Mar 2025 (4)", "Apr 2025 (3)"}));
    byMonth.groupBy = GroupBy::status;
    // Status bands hold the two overdue April challans and the five paid ones.
    EXPECT_EQ(bands(repository.build(byMonth)), (QStringList{"Overdue (2)", "Paid (5)"}));
}

TEST_F(StudentReports, ChargeRecoveryShowsWhoStillOwesACharge) {
    ReportRequest tuition = request(ReportKind::chargeRecovery);
    tuition.charge = QStringLiteral("Tuition Fee");
    const ReportTable table = repository.build(tuition);
    // Largest balance first: Bilal's April Tuition (2,500 less 166.67 of his hardship discount,
    // nothing paid), Hina's (2,500 less 250, 2,000 drawn from her advance); then the settled
    // ones by name, Sara's 2,000 less the 500 of the write-off that fell on it.
    EXPECT_EQ(table.rows, (QList<QStringList>{
                              {"103", "Bilal Ahmed", "Two - A", "Apr 2025", "Rs. 2,333.33/-",
                               "Rs. 0/-", "Rs. 2,333.33/-", "Not paid"},
                              {"104", "Hina Ahmed", "Two - A", "Apr 2025", "Rs. 2,250/-",
                               "Rs. 2,000/-", "Rs. 250/-", "Part paid"},
                              {"101", "Ali Raza", "One - A", "Apr 2025", "Rs. 2,000/-",
                               "Rs. 2,000/-", "Rs. 0/-", "Paid"},
                              {"101", "Ali Raza", "One - A", "Mar 2025", "Rs. 2,000/-",
                               "Rs. 2,000/-", "Rs. 0/-", "Paid"},
                              {"103", "Bilal Ahmed", "Two - A", "Mar 2025", "Rs. 2,500/-",
                               "Rs. 2,500/-", "Rs. 0/-", "Paid"},
                              {"104", "Hina Ahmed", "Two - A", "Mar 2025", "Rs. 2,300/-",
                               "Rs. 2,300/-", "Rs. 0/-", "Paid"},
                              {"102", "Sara Khan", "One - A", "Mar 2025", "Rs. 1,500/-",
                               "Rs. 1,500/-", "Rs. 0/-", "Paid"},
                          }));
    // Charged is 2,333.33 + 2,250 + 2,000 + 2,000 + 2,500 + 2,300 + 1,500 = 14,883.33, paid is
    // 12,300, and owed is 2,333.33 + 250 = 2,583.33. The count of 7 matches the seven rows, with
    // Ali counted twice.
    EXPECT_EQ(table.total, (QStringList{"Total", "", "", "7 students", "Rs. 14,883.33/-",
                                        "Rs. 12,300/-", "Rs. 2,583.33/-", ""}));
    // 2 of 7 counts the rows still carrying a balance, Bilal's and Hina's April.
    EXPECT_EQ(table.subtitle,
              QStringLiteral("Tuition Fee  |  01/03/2025 to 31/05/2025  |  2 of 7 still to pay"));
    EXPECT_EQ(table.sources, both());
    EXPECT_EQ(table.toneColumn, 7);

    // Zara, on the roll and never billed it, stays under every filter; Omar is inactive and
    // Sara has left.
    tuition.includeUnbilled = true;
    tuition.status = StatusFilter::paid;
    const ReportTable settled = repository.build(tuition);
    EXPECT_EQ(column(settled, 1), (QStringList{"Ali Raza", "Ali Raza", "Bilal Ahmed", "Hina Ahmed",
                                               "Sara Khan", "Zara Malik"}));
    // Zara's row shows dashes for month and money, and it sorts after the settled rows, which come
    // by name.
    EXPECT_EQ(settled.rows.constLast(),
              (QStringList{"106", "Zara Malik", "Three - A", "-", "-", "-", "-", "Not charged"}));
    EXPECT_EQ(settled.subtitle,
              QStringLiteral("Tuition Fee  |  01/03/2025 to 31/05/2025  |  Settled  |  including "
                             "those never billed it  |  0 of 6 still to pay"));
    // Six rows give six students, and none has a balance, hence 0 of 6.
    EXPECT_EQ(settled.total->at(3), QStringLiteral("6 students"));

    tuition.status = StatusFilter::any;
    tuition.groupBy = GroupBy::status;
    // These bands are in label order, Not charged first, with each band's row count.
    EXPECT_EQ(bands(repository.build(tuition)),
              (QStringList{"Not charged (1)", "Not paid (1)", "Paid (5)", "Part paid (1)"}));

    tuition.includeUnbilled = false;
    tuition.groupBy = GroupBy::none;
    tuition.classId = school.classOne;
    // Restricting to One - A leaves Ali's two rows and Sara's, all settled, so 0 of 3.
    const ReportTable oneA = repository.build(tuition);
    EXPECT_EQ(column(oneA, 1), (QStringList{"Ali Raza", "Ali Raza", "Sara Khan"}));
    EXPECT_EQ(oneA.subtitle,
              QStringLiteral(
                  "Tuition Fee  |  01/03/2025 to 31/05/2025  |  One - A  |  0 of 3 still to pay"));
}

}  // namespace
}  // namespace nivora
