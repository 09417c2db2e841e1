// The reports this version does not build yet. Each answers with a table that says so, which
// the reports page shows in place of rows; each moves to a file of its own when it is built.

#include "features/reports/data/report_repository.h"

namespace nivora {

// Every argument here is left unnamed, so the span, class and grouping chosen on the page cannot
// change the table returned, and the Run is never used.
ReportTable ReportRepository::dailyCollection(Run&, const QDate&, const QDate&,
                                              std::optional<qint64>, GroupBy) const {
    return notBuiltYet(ReportKind::dailyCollection);
}

// The kind passed is ReportKind::defaulterList, whose name differs from this method's name, so the
// table carries that kind.
ReportTable ReportRepository::defaulters(Run&, const QDateTime&, std::optional<qint64>,
                                         GroupBy) const {
    return notBuiltYet(ReportKind::defaulterList);
}

// This takes nothing but the Run, so no choice made on the page can change its answer.
ReportTable ReportRepository::classWise(Run&) const {
    return notBuiltYet(ReportKind::classWise);
}

ReportTable ReportRepository::studentLedger(Run&, std::optional<qint64>, const QDateTime&,
                                            StatusFilter, GroupBy) const {
    return notBuiltYet(ReportKind::studentLedger);
}

// Only the student, the moment and the grouping reach this signature; no status filter is taken.
ReportTable ReportRepository::studentStatement(Run&, std::optional<qint64>, const QDateTime&,
                                               GroupBy) const {
    return notBuiltYet(ReportKind::studentStatement);
}

ReportTable ReportRepository::feeRegister(Run&, const QDate&, const QDate&, const QDateTime&,
                                          std::optional<qint64>, StatusFilter, GroupBy) const {
    return notBuiltYet(ReportKind::feeRegister);
}

ReportTable ReportRepository::chargeRecovery(Run&, const std::optional<QString>&,
                                             std::optional<qint64>, const QDate&, GroupBy, bool,
                                             StatusFilter, const QDate&) const {
    return notBuiltYet(ReportKind::chargeRecovery);
}

ReportTable ReportRepository::expenseRegister(Run&, const QDate&, const QDate&, GroupBy) const {
    return notBuiltYet(ReportKind::expenseRegister);
}

ReportTable ReportRepository::expensesVsCollection(Run&, const QDate&, const QDate&) const {
    return notBuiltYet(ReportKind::expensesVsCollection);
}

ReportTable ReportRepository::birthdayList(Run&, const QDate&, const QDate&, std::optional<qint64>,
                                           GroupBy) const {
    return notBuiltYet(ReportKind::birthdayList);
}

// This report, like the expenses-against-collection and adjustments reports, takes only the Run
// and a date span, with no class or grouping choice.
ReportTable ReportRepository::voidedReceipts(Run&, const QDate&, const QDate&) const {
    return notBuiltYet(ReportKind::voidedReceipts);
}

ReportTable ReportRepository::concessionRegister(Run&, const QDate&, const QDate&,
                                                 std::optional<qint64>, GroupBy) const {
    return notBuiltYet(ReportKind::concessionRegister);
}

ReportTable ReportRepository::adjustments(Run&, const QDate&, const QDate&) const {
    return notBuiltYet(ReportKind::adjustments);
}

}  // namespace nivora
