/*
 * Lays out the family fee challan page and the blocks the family statement reuses. _challanPage
 * stacks, top to bottom, the letterhead from _header, the detail grid, the per-child table, the
 * amount in words, each child's charge lines, a signature row, and a cut line above a framed
 * office copy. Each helper returns a shared block, and _table is the one table builder both pages
 * use. _amount and _orDash print "-" for figures that are absent or zero and for text that is
 * absent or blank. The logo block comes in as an argument rather than being built inside each
 * page.
 */
#include "features/families/data/family_print_service.h"

#include "core/fmt.h"
#include "core/printing/pdf_box.h"
#include "core/printing/pdf_column.h"
#include "core/printing/pdf_fit.h"
#include "core/printing/pdf_row.h"
#include "core/printing/pdf_rule.h"
#include "core/printing/pdf_space.h"
#include "core/printing/pdf_table.h"
#include "core/printing/pdf_text.h"
#include "core/printing/print_labelled_grid.h"
#include "core/printing/print_letterhead.h"
#include "core/printing/print_look.h"
#include "core/printing/print_signature.h"

namespace nivora {

namespace {

// Headings and the total row use the bold style and body rows the plain one. The charges list
// reuses both, so each child's name stands out before its charge lines.
const PdfTextStyle tableHead{.size = 7.5, .bold = true};
const PdfTextStyle tableBody{.size = 7.5};

// The cut line and the office copy's frame: lighter than the secondary grey, so they read as
// guides rather than part of the bill.
QColor cutGrey() {
    return PrintLook::grey(0x75);
}

QColor frameGrey() {
    return PrintLook::grey(0x9E);
}

// Only a count of exactly 1 takes the singular: 1 gives "1 child", and 0 gives "0 children".
QString childCount(qsizetype count) {
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" child") : QStringLiteral(" children"));
}

// "Tuition Fee Rs. 2,000/- less Rs. 200/-".
QString chargeLine(const ChallanItem& item) {
    // A zero concession adds nothing, so the line then ends at the amount.
    QString line = item.description + QLatin1Char(' ') + item.amount.format();
    if (!item.concession.isZero()) {
        line += QStringLiteral(" less ") + item.concession.format();
    }
    return line;
}

}  // namespace

// PrintLetterhead::logoImage decides whether a logo appears, from the stored logo and the
// challanShowLogo setting.
PdfBlockPtr FamilyPrintService::_logo() const {
    return PrintLetterhead::logoImage(m_logo, m_settings.challanShowLogo());
}

PdfBlockPtr FamilyPrintService::_header(const QString& title, const PdfBlockPtr& logo) const {
    PrintLetterhead letterhead(m_profile.name);
    letterhead.logo(logo).line(m_profile.address).line(m_profile.phoneLine()).title(title, 3);
    return pdfShare(std::move(letterhead));
}

// Absent, empty and whitespace-only text all give "-". Any other text is returned as stored and
// untrimmed, so " abc " keeps its spaces.
QString FamilyPrintService::_orDash(const std::optional<QString>& text) {
    return text && !text->trimmed().isEmpty() ? *text : QStringLiteral("-");
}

// A zero amount prints "-" just as an absent one does.
QString FamilyPrintService::_amount(const std::optional<Money>& amount) {
    return amount && !amount->isZero() ? amount->format() : QStringLiteral("-");
}

// The widths list sets the column count. The first leftAligned columns align left and the rest
// align right: with 3 and nine widths, the number, child and challan columns sit left and the six
// money columns sit right. Cells beyond the widths align left. The header prints once rather than
// on each page, and the optional total row is bold over the total fill.
PdfBlockPtr FamilyPrintService::_table(const QStringList& headers, int leftAligned,
                                       const QList<QStringList>& rows, const QList<qreal>& widths,
                                       const std::optional<QStringList>& total) {
    QList<PdfWidth> columns;
    QList<Qt::Alignment> alignments;
    for (int column = 0; column < widths.size(); ++column) {
        columns.append(PdfWidth::flex(widths.at(column)));
        alignments.append(column < leftAligned ? Qt::AlignLeft : Qt::AlignRight);
    }
    // On narrow paper a cell too small for its text shrinks it rather than break an amount, a
    // challan number or a heading between characters; only the lines of a child's cell wrap.
    auto cells = [&alignments](const QStringList& texts, const PdfTextStyle& style) {
        PdfTableRow row;
        for (int column = 0; column < texts.size(); ++column) {
            PdfText text(texts.at(column), style);
            text.align(alignments.value(column, Qt::AlignLeft));
            // The test is made per cell: a cell whose text holds a line break, such as the child
            // cell from _childrenTable, is added as plain wrapping text.
            if (texts.at(column).contains(QLatin1Char('\n'))) {
                row.add(std::move(text));
            } else {
                row.add(PdfFit(std::move(text)));
            }
        }
        return row;
    };
    PdfTable table(columns);
    table.borders(PrintLook::grid()).cellPadding(4, 3).alignments(alignments).repeatHeader(false);
    table.addHeaderRow(cells(headers, tableHead).fill(PrintLook::headFill()));
    for (const QStringList& row : rows) {
        table.addRow(cells(row, tableBody));
    }
    if (total) {
        table.addRow(cells(*total, tableHead).fill(PrintLook::totalFill()));
    }
    return pdfShare(std::move(table));
}

PdfBlockPtr FamilyPrintService::_challanPage(const FamilyBill& bill, const QDateTime& printedAt,
                                             const PdfBlockPtr& logo) const {
    // The order of the adds is the order on paper. Each keepWithNext binds the block just added to
    // the one after it, so the cut line, the gap and the office copy move to a new page together.
    PdfColumn page;
    page.add(_header(QStringLiteral("FAMILY FEE CHALLAN"), logo))
        .add(PdfSpace::vertical(8))
        .add(_billDetails(bill, printedAt))
        .add(PdfSpace::vertical(10))
        .add(_childrenTable(bill))
        .add(PdfSpace::vertical(6))
        .add(PdfText(QStringLiteral("Amount in Words: ") + bill.payable().inWords(),
                     PdfTextStyle{.size = 8.5, .bold = true}))
        .add(PdfSpace::vertical(10))
        .add(_chargesThisMonth(bill))
        .add(PdfSpace::vertical(6))
        .add(PdfText(QStringLiteral("Each child's own challan can still be paid on its own. "
                                    "Paying this sheet settles every child listed."),
                     PdfTextStyle{.size = 7, .color = PrintLook::secondary()}))
        .add(PdfSpace::vertical(22))
        .add(
            PrintSignature().row(QStringLiteral("PARENT / GUARDIAN"), QStringLiteral("ACCOUNTANT")))
        .add(PdfSpace::vertical(16))
        // The office copy stays with the cut line above it.
        .add(_cutLine())
        .keepWithNext()
        .add(PdfSpace::vertical(8))
        .keepWithNext()
        .add(_officeCopy(bill));
    return pdfShare(std::move(page));
}

// Three rows of two labelled pairs. A missing guardian, phone or due date prints "-". The phone is
// formatted only when present, and the formatted text still passes through _orDash.
PdfBlockPtr FamilyPrintService::_billDetails(const FamilyBill& bill, const QDateTime& printedAt) {
    const Family& family = bill.family;
    const std::optional<QDate> due = bill.dueDate();
    PrintLabelledGrid grid({PdfWidth::flex(), PdfWidth::flex()});
    grid.addRow({{QStringLiteral("Family"), family.name},
                 {QStringLiteral("Guardian"), _orDash(family.guardianName)}})
        .addRow({{QStringLiteral("Month"), Fmt::monthYear(bill.month)},
                 {QStringLiteral("Phone"),
                  _orDash(family.phone ? std::optional(Fmt::phone(*family.phone)) : std::nullopt)}})
        .addRow({{QStringLiteral("Printed on"), Fmt::date(printedAt)},
                 {QStringLiteral("Due date"), due ? Fmt::date(*due) : QStringLiteral("-")}});
    return pdfShare(grid.table());
}

// One row per bill row, numbered from 1 by the list's size before each append. A child with no
// challan shows "Not billed" and "-" under the four challan figures but still shows earlier dues.
// Payable is earlier dues plus thisMonthDue. The total row takes the bill's own totals and does
// not sum these cells.
PdfBlockPtr FamilyPrintService::_childrenTable(const FamilyBill& bill) {
    QList<QStringList> rows;
    for (const FamilyBillRow& row : bill.rows) {
        const std::optional<Challan>& challan = row.challan;
        // Reads one Money member through a pointer to member. figure(&Challan::paid) prints the
        // challan's paid amount, or "-" when there is no challan or the amount is zero.
        auto figure = [&challan](Money Challan::*field) {
            return _amount(challan ? std::optional<Money>(*challan.*field) : std::nullopt);
        };
        rows.append({QString::number(rows.size() + 1),
                     row.student.fullName() + QLatin1Char('\n') + row.classLabel +
                         QStringLiteral("  |  GR ") + row.student.grNo(),
                     challan ? challan->challanNo : QStringLiteral("Not billed"),
                     figure(&Challan::grossTotal), figure(&Challan::concessionTotal),
                     figure(&Challan::netPayable), figure(&Challan::paid), _amount(row.earlier),
                     (row.earlier + row.thisMonthDue()).format()});
    }
    // The nine headers, nine widths and nine total cells line up. The first three columns hold
    // text and align left, and the child column is the widest at 3.2 parts.
    return _table(
        {QStringLiteral("#"), QStringLiteral("Child"), QStringLiteral("Challan"),
         QStringLiteral("Charges"), QStringLiteral("Discount"), QStringLiteral("This month"),
         QStringLiteral("Paid"), QStringLiteral("Earlier dues"), QStringLiteral("Payable")},
        3, rows, {0.5, 3.2, 1.8, 1.4, 1.3, 1.4, 1.2, 1.4, 1.5},
        QStringList{QString(), QStringLiteral("Family total"), QString(), bill.charges().format(),
                    bill.discount().format(), bill.thisMonth().format(), bill.paid().format(),
                    bill.earlierDue().format(), bill.payable().format()});
}

// The heading is kept with the gap and the first child's line below it. Children with no items are
// skipped. Every other child gets one paragraph: a bold name, then the charge lines joined by ";
// ", as "<name>: <charge>; <charge>".
PdfBlockPtr FamilyPrintService::_chargesThisMonth(const FamilyBill& bill) {
    PdfColumn charges;
    charges
        .add(PdfText(QStringLiteral("CHARGES THIS MONTH"), PdfTextStyle{.size = 8.5, .bold = true}))
        .keepWithNext()
        .add(PdfSpace::vertical(3))
        .keepWithNext();
    for (const FamilyBillRow& row : bill.rows) {
        if (row.items.isEmpty()) {
            continue;
        }
        QStringList lines;
        for (const ChallanItem& item : row.items) {
            lines.append(chargeLine(item));
        }
        charges
            .add(PdfText({{row.student.fullName() + QStringLiteral(": "), tableHead},
                          {lines.join(QStringLiteral("; ")), tableBody}}))
            .add(PdfSpace::vertical(3));
    }
    return pdfShare(std::move(charges));
}

// A dashed rule sits on each side of the words "cut here". Both rules take the same flex width, so
// they split the space left over beside the words.
PdfBlockPtr FamilyPrintService::_cutLine() {
    const PdfRule dashes = PdfRule(PdfLineStyle::dashed(0.5, cutGrey(), 3, 3)).bandHeight(0.5);
    PdfBox words;
    words.padding(6, 0).child(
        PdfText(QStringLiteral("cut here"), PdfTextStyle{.size = 6.5, .color = cutGrey()}));
    PdfRow line;
    line.align(Qt::AlignVCenter)
        .add(PdfWidth::flex(), dashes)
        .add(PdfWidth::natural(), std::move(words))
        .add(PdfWidth::flex(), dashes);
    return pdfShare(std::move(line));
}

// Challan numbers come only from billed rows, but the child count takes every row. A family of
// three with one unbilled child therefore shows "3 children" beside two numbers. The numbers line
// is left out when no child was billed. The left column takes the spare width, and the right
// column keeps its natural width.
PdfBlockPtr FamilyPrintService::_officeCopy(const FamilyBill& bill) {
    QStringList numbers;
    for (const FamilyBillRow& row : bill.rows) {
        if (row.challan) {
            numbers.append(row.challan->challanNo);
        }
    }
    const QString separator = QStringLiteral("  |  ");
    PdfColumn left;
    left.add(PdfText(QStringLiteral("OFFICE COPY"),
                     PdfTextStyle{.size = 8, .bold = true, .letterSpacing = 1}))
        .add(PdfText(bill.family.name + separator + Fmt::monthYear(bill.month) + separator +
                         childCount(bill.rows.size()),
                     PdfTextStyle{.size = 8}));
    if (!numbers.isEmpty()) {
        left.add(PdfText(numbers.join(QStringLiteral(", ")),
                         PdfTextStyle{.size = 7, .color = PrintLook::secondary()}));
    }
    PdfColumn right;
    right.align(Qt::AlignRight)
        .add(PdfText(QStringLiteral("Payable ") + bill.payable().format(),
                     PdfTextStyle{.size = 9, .bold = true})
                 .align(Qt::AlignRight))
        .add(PdfSpace::vertical(10))
        .add(PdfText(QStringLiteral("Received by ____________"), PdfTextStyle{.size = 8})
                 .align(Qt::AlignRight));
    PdfRow row;
    row.align(Qt::AlignVCenter)
        .spacing(12)
        .add(PdfWidth::flex(), std::move(left))
        .add(PdfWidth::natural(), std::move(right));
    // The border is drawn inside the box, so the space inside is measured from the line.
    const PdfLineStyle line = PdfLineStyle::solid(0.5, frameGrey());
    PdfBox frame;
    // With a 0.5 line the padding is 6.5, which leaves 6 between the inside of the line and the
    // content.
    frame.expand().border(line).padding(6 + line.width).child(std::move(row));
    return pdfShare(std::move(frame));
}

}  // namespace nivora
