/*
 * Lays out the family statement page. It starts with the letterhead, then a grid of family,
 * guardian, period and print time, then a one-row summary of the period's totals. One section per
 * child follows, and the signature row comes last. Each child section is a shaded name band kept
 * with a table of that child's challans and a total row. _header and _table are the same builders
 * the challan sheet uses.
 */
#include "features/families/data/family_print_service.h"

#include "core/fmt.h"
#include "core/printing/pdf_box.h"
#include "core/printing/pdf_column.h"
#include "core/printing/pdf_space.h"
#include "core/printing/pdf_text.h"
#include "core/printing/print_labelled_grid.h"
#include "core/printing/print_look.h"
#include "core/printing/print_signature.h"

namespace nivora {

PdfBlockPtr FamilyPrintService::_statementPage(const FamilyStatement& statement,
                                               const PdfBlockPtr& logo) const {
    const Family& family = statement.family;
    PrintLabelledGrid details({PdfWidth::flex(), PdfWidth::flex()});
    details
        .addRow({{QStringLiteral("Family"), family.name},
                 {QStringLiteral("Guardian"), _orDash(family.guardianName)}})
        .addRow(
            {{QStringLiteral("Period"), Fmt::monthYear(statement.from) + QStringLiteral(" to ") +
                                            Fmt::monthYear(statement.to)},
             {QStringLiteral("Printed on"), Fmt::date(statement.printedAt)}});

    PdfColumn page;
    // The summary table passes 0 as leftAligned, so all five figures align right across five equal
    // widths.
    page.add(_header(QStringLiteral("FAMILY STATEMENT"), logo))
        .add(PdfSpace::vertical(8))
        .add(details.table())
        .add(PdfSpace::vertical(8))
        .add(_table({QStringLiteral("Billed"), QStringLiteral("Discount allowed"),
                     QStringLiteral("Received"), QStringLiteral("Balance for the period"),
                     QStringLiteral("Owed today")},
                    0,
                    {{statement.billed().format(), statement.discount().format(),
                      statement.received().format(), statement.balance().format(),
                      statement.outstandingNow().format()}},
                    {1, 1, 1, 1, 1}))
        .add(PdfSpace::vertical(10));
    // With no children, this sentence takes the place of the child sections, and the signatures
    // still follow.
    if (statement.children.isEmpty()) {
        page.add(
            PdfText(QStringLiteral("None of this family's children was billed in this period."),
                    PdfTextStyle{.size = 9}));
    }
    for (const StatementChild& child : statement.children) {
        page.add(_statementChild(child)).add(PdfSpace::vertical(8));
    }
    page.add(PdfSpace::vertical(16))
        .add(PrintSignature().row(QStringLiteral("PARENT / GUARDIAN"),
                                  QStringLiteral("ACCOUNTANT")));
    return pdfShare(std::move(page));
}

// One row per challan: month, number, discount, then netPayable under "Billed", paid under
// "Received", and the challan's balance. Only the discount goes through _amount, so a zero
// discount prints "-" while the other figures print even at zero. The first two columns align
// left.
PdfBlockPtr FamilyPrintService::_statementChild(const StatementChild& child) {
    PdfBox band;
    band.expand()
        .fill(PrintLook::bandFill())
        .padding(4, 3)
        .child(PdfText(child.student.fullName() + QStringLiteral("   |   ") + child.classLabel +
                           QStringLiteral("   |   GR ") + child.student.grNo(),
                       PdfTextStyle{.size = 8, .bold = true}));
    QList<QStringList> rows;
    for (const Challan& challan : child.challans) {
        rows.append({Fmt::monthYear(challan.period()), challan.challanNo,
                     _amount(challan.concessionTotal), challan.netPayable.format(),
                     challan.paid.format(), challan.balance().format()});
    }
    // A band never stays alone at the foot of a page, away from its table.
    PdfColumn banded;
    // The total row puts "Total" under Month and leaves Challan blank. Its figures come from the
    // child's own totals.
    banded.add(std::move(band))
        .keepWithNext()
        .add(_table(
            {QStringLiteral("Month"), QStringLiteral("Challan"), QStringLiteral("Discount"),
             QStringLiteral("Billed"), QStringLiteral("Received"), QStringLiteral("Balance")},
            2, rows, {1.6, 1.8, 1.2, 1.2, 1.2, 1.2},
            QStringList{QStringLiteral("Total"), QString(), child.discount().format(),
                        child.billed().format(), child.received().format(),
                        child.balance().format()}));
    return pdfShare(std::move(banded));
}

}  // namespace nivora
