/*
 * Holds the catalogue behind each report kind in one static table: its title, description, inputs
 * and groupings. Every accessor reads that table by the kind's enum value. The entries must
 * therefore stay in the order of ReportKind::Value, because the value is the index. Each entry's
 * inputs follow ReportControl's order, and each list of groupings starts with none.
 */
#include "features/reports/domain/report_kind.h"

namespace nivora {

namespace {

// One kind's row; the texts are UTF-8 literals, turned into a QString on each call.
struct KindInfo {
    const char* title;
    const char* description;
    QList<ReportControl> controls;
    QList<GroupBy> groupings;
};

using Control = ReportControl;

// Built once on first use and kept for the program's life; it needs all thirteen entries, one per
// ReportKind value, or a later value indexes past the end.
const std::array<KindInfo, 13>& catalogue() {
    static const std::array<KindInfo, 13> kinds = {{
        {"Daily Fee Collection Report",
         "Every payment received in a date range, with method and reference.",
         {Control::dateRange, Control::klass},
         {GroupBy::none, GroupBy::klass, GroupBy::method}},
        {"Fee Defaulter List",
         "Students with overdue challans, aged into bands.",
         {Control::klass},
         {GroupBy::none, GroupBy::klass, GroupBy::aging, GroupBy::family}},
        {"Class Wise Fee Report",
         "Billed, collected and outstanding for each class.",
         {},
         {GroupBy::none}},
        {"Student Fee Ledger",
         "One student's history, a line per month. Reaches back through archived sessions.",
         {Control::student, Control::status},
         {GroupBy::none, GroupBy::status}},
        {"Student Fee Statement",
         "One student's statement of account: every charge, receipt and instalment, with the "
         "balance carried down. Current sessions only.",
         {Control::student},
         {GroupBy::none, GroupBy::month}},
        {"Fee Register",
         "Every challan raised in a date range.",
         {Control::dateRange, Control::klass, Control::status},
         {GroupBy::none, GroupBy::klass, GroupBy::month, GroupBy::status}},
        {"Charge Recovery Report",
         "One charge across every student billed it: who has paid and who has not.",
         {Control::dateRange, Control::charge, Control::klass, Control::status, Control::unbilled},
         {GroupBy::none, GroupBy::klass, GroupBy::status}},
        {"Expense Register",
         "Every expense recorded in a date range, by category.",
         {Control::dateRange},
         {GroupBy::none, GroupBy::category}},
        {"Expenses vs Collection",
         "Month by month, what came in against what went out, and what was left.",
         {Control::dateRange},
         {GroupBy::none}},
        {"Birthday List",
         "Students on the roll with a birthday in a date range, for planning gifts ahead of the "
         "day.",
         {Control::dateRange, Control::klass},
         {GroupBy::none, GroupBy::klass}},
        {"Voided Receipts",
         "Receipts taken back as mistakes, by the day they were voided: what each was, why, and "
         "who voided it.",
         {Control::dateRange},
         {GroupBy::none}},
        {"Discounts Register",
         "Every discount given, by the month it was billed: standing discounts such as sibling "
         "or scholarship, and discounts given at the counter. What the school gave up, and why.",
         {Control::dateRange, Control::klass},
         {GroupBy::none, GroupBy::kind, GroupBy::month, GroupBy::klass, GroupBy::family}},
        {"Cancellations, Write-offs and Refunds",
         "Challans cancelled, dues written off and advances paid back, by the day each was done: "
         "for whom, how much, why, and on whose word.",
         {Control::dateRange},
         {GroupBy::none}},
    }};
    return kinds;
}

// at() throws std::out_of_range for a value outside 0 to 12 instead of reading past the table.
const KindInfo& infoOf(ReportKind::Value value) {
    return catalogue().at(static_cast<size_t>(value));
}

}  // namespace

QString ReportKind::title() const {
    return QString::fromUtf8(infoOf(m_value).title);
}

QString ReportKind::description() const {
    return QString::fromUtf8(infoOf(m_value).description);
}

// Returns the list by value, so the caller cannot change the catalogue.
QList<ReportControl> ReportKind::controls() const {
    return infoOf(m_value).controls;
}

// A linear search of the kind's few inputs; controls() copies the list on each call, which Qt's
// implicit sharing keeps cheap.
bool ReportKind::asks(ReportControl control) const {
    return controls().contains(control);
}

// Each list is the Group by box's items in order. A kind whose list holds only none, such as the
// Class Wise Fee Report, gets no box.
QList<GroupBy> ReportKind::groupings() const {
    return infoOf(m_value).groupings;
}

}  // namespace nivora
