/*
 * Pins down the report catalogue. It checks the thirteen kinds in ReportKind::all() order with
 * their titles, inputs and groupings, the labels of every grouping and status filter, and which
 * status texts each filter keeps. It also checks how a ReportRequest starts and how copyWith
 * changes it. These are value types, checked without a database or fixture school.
 */
#include "features/reports/domain/group_by.h"
#include "features/reports/domain/report_kind.h"
#include "features/reports/domain/report_request.h"
#include "features/reports/domain/status_filter.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

using Control = ReportControl;

TEST(ReportKind, TheCatalogueListsThirteenReportsWithTheirInputsAndGroupings) {
    // Each case lists a kind's controls and groupings in the exact order the kind returns them.
    // The cases themselves follow the order of ReportKind::all().
    struct Case {
        ReportKind kind;
        const char* title;
        QList<ReportControl> controls;
        QList<GroupBy> groupings;
    };
    const QList<Case> cases = {
        {ReportKind::dailyCollection,
         "Daily Fee Collection Report",
         {Control::dateRange, Control::klass},
         {GroupBy::none, GroupBy::klass, GroupBy::method}},
        {ReportKind::defaulterList,
         "Fee Defaulter List",
         {Control::klass},
         {GroupBy::none, GroupBy::klass, GroupBy::aging, GroupBy::family}},
        {ReportKind::classWise, "Class Wise Fee Report", {}, {GroupBy::none}},
        {ReportKind::studentLedger,
         "Student Fee Ledger",
         {Control::student, Control::status},
         {GroupBy::none, GroupBy::status}},
        {ReportKind::studentStatement,
         "Student Fee Statement",
         {Control::student},
         {GroupBy::none, GroupBy::month}},
        {ReportKind::feeRegister,
         "Fee Register",
         {Control::dateRange, Control::klass, Control::status},
         {GroupBy::none, GroupBy::klass, GroupBy::month, GroupBy::status}},
        {ReportKind::chargeRecovery,
         "Charge Recovery Report",
         {Control::dateRange, Control::charge, Control::klass, Control::status, Control::unbilled},
         {GroupBy::none, GroupBy::klass, GroupBy::status}},
        {ReportKind::expenseRegister,
         "Expense Register",
         {Control::dateRange},
         {GroupBy::none, GroupBy::category}},
        {ReportKind::expensesVsCollection,
         "Expenses vs Collection",
         {Control::dateRange},
         {GroupBy::none}},
        {ReportKind::birthdayList,
         "Birthday List",
         {Control::dateRange, Control::klass},
         {GroupBy::none, GroupBy::klass}},
        {ReportKind::voidedReceipts, "Voided Receipts", {Control::dateRange}, {GroupBy::none}},
        {ReportKind::concessionRegister,
         "Discounts Register",
         {Control::dateRange, Control::klass},
         {GroupBy::none, GroupBy::kind, GroupBy::month, GroupBy::klass, GroupBy::family}},
        {ReportKind::adjustments,
         "Cancellations, Write-offs and Refunds",
         {Control::dateRange},
         {GroupBy::none}},
    };
    // The sizes are compared first so that the indexed loop below cannot stop short of all() or
    // read past its end.
    ASSERT_EQ(static_cast<qsizetype>(ReportKind::all().size()), cases.size());
    for (qsizetype index = 0; index < cases.size(); ++index) {
        const Case& test = cases.at(index);
        SCOPED_TRACE(test.title);
        // A kind's position in all() must equal its case's position.
        EXPECT_EQ(ReportKind::all().at(static_cast<size_t>(index)), test.kind);
        EXPECT_EQ(test.kind.title(), QString::fromUtf8(test.title));
        EXPECT_FALSE(test.kind.description().isEmpty());
        EXPECT_EQ(test.kind.controls(), test.controls);
        EXPECT_EQ(test.kind.groupings(), test.groupings);
        // needsDateRange and asks must agree with the control lists. The defaulter list,
        // class-wise report, ledger and statement have no date range, so they answer false.
        EXPECT_EQ(test.kind.needsDateRange(), test.controls.contains(Control::dateRange));
        EXPECT_EQ(test.kind.asks(Control::student), test.controls.contains(Control::student));
    }
    EXPECT_EQ(ReportKind(ReportKind::voidedReceipts).description(),
              QStringLiteral("Receipts taken back as mistakes, by the day they were voided: "
                             "what each was, why, and who voided it."));
}

TEST(ReportKind, GroupingsAndFiltersCarryTheirLabels) {
    QStringList groupings;
    for (const GroupBy::Value value : GroupBy::all()) {
        groupings.append(GroupBy(value).label());
    }
    // The labels come in GroupBy::all()'s order, starting with No grouping.
    EXPECT_EQ(groupings, (QStringList{"No grouping", "Class", "Month", "Status", "Payment method",
                                      "Aging band", "Category", "Kind of discount", "Family"}));
    QStringList filters;
    for (const StatusFilter::Value value : StatusFilter::all()) {
        filters.append(StatusFilter(value).label());
    }
    EXPECT_EQ(filters, (QStringList{"Any status", "Settled", "Part paid", "Unpaid or overdue"}));
}

TEST(StatusFilter, KeepsTheRowsOfItsTone) {
    struct Case {
        const char* status;
        bool any, paid, partPaid, unpaid;
    };
    // Any keeps every status, Not charged included. Paid keeps only Paid and partPaid only Part
    // paid. Unpaid keeps Unpaid, Overdue and Not paid, but not Not charged.
    const Case cases[] = {
        {"Paid", true, true, false, false},     {"Part paid", true, false, true, false},
        {"Unpaid", true, false, false, true},   {"Overdue", true, false, false, true},
        {"Not paid", true, false, false, true}, {"Not charged", true, false, false, false},
    };
    for (const Case& test : cases) {
        const QString status = QString::fromUtf8(test.status);
        EXPECT_EQ(StatusFilter(StatusFilter::any).keeps(status), test.any) << test.status;
        EXPECT_EQ(StatusFilter(StatusFilter::paid).keeps(status), test.paid) << test.status;
        EXPECT_EQ(StatusFilter(StatusFilter::partPaid).keeps(status), test.partPaid) << test.status;
        EXPECT_EQ(StatusFilter(StatusFilter::unpaid).keeps(status), test.unpaid) << test.status;
    }
}

TEST(ReportRequest, StartsWithThisMonthsCollectionsAndChangesOneFieldAtATime) {
    // From 15 May the first request runs from the month's first day to that day, with no student,
    // charge or class and no unbilled rows.
    const ReportRequest first = ReportRequest::first(QDate(2025, 5, 15));
    EXPECT_EQ(first.kind, ReportKind::dailyCollection);
    EXPECT_EQ(first.from, QDate(2025, 5, 1));
    EXPECT_EQ(first.to, QDate(2025, 5, 15));
    EXPECT_EQ(first.status, StatusFilter::any);
    EXPECT_EQ(first.groupBy, GroupBy::none);
    EXPECT_FALSE(first.includeUnbilled);
    EXPECT_FALSE(first.studentId || first.charge || first.classId);

    // copyWith changes only the fields named in its argument and takes the rest from the request
    // it is called on.
    const ReportRequest chosen =
        first.copyWith({.studentId = 7, .charge = QStringLiteral("Van Fee"), .classId = 3});
    EXPECT_EQ(chosen.copyWith({.kind = ReportKind::feeRegister}), [&] {
        ReportRequest expected = chosen;
        expected.kind = ReportKind::feeRegister;
        return expected;
    }());
    // A clear flag wins over a value given in the same call, so classId 9 is dropped while the
    // student stays 7.
    const ReportRequest cleared = chosen.copyWith({.classId = 9, .clearClass = true});
    EXPECT_FALSE(cleared.classId);
    EXPECT_EQ(cleared.studentId, 7);
    EXPECT_FALSE(chosen.copyWith({.studentId = 8, .clearStudent = true}).studentId);
    // An empty change returns an equal request.
    EXPECT_EQ(chosen.copyWith({}), chosen);
}

}  // namespace
}  // namespace nivora
