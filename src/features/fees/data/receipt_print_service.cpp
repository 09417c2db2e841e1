/*
 * Builds a stored receipt as a PDF. document() fetches the receipt by its number through the
 * challan repository, then stacks a header, a details grid, a table of lines, the totals and a
 * signature into one section. build() only renders that document to bytes. Every helper except
 * _header is static and works from the receipt alone, while _header reads the school profile, logo
 * and settings the service keeps. coversSeveral picks between the family layout and the
 * single-student layout in both the details and the lines.
 */
#include "features/fees/data/receipt_print_service.h"

#include "core/fmt.h"
#include "core/printing/pdf_column.h"
#include "core/printing/pdf_row.h"
#include "core/printing/pdf_space.h"
#include "core/printing/pdf_table.h"
#include "core/printing/pdf_text.h"
#include "core/printing/print_labelled_grid.h"
#include "core/printing/print_letterhead.h"
#include "core/printing/print_look.h"
#include "core/printing/print_signature.h"
#include "core/printing/print_total_line.h"
#include "features/fees/data/challan_print_service.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/domain/challan_print_exception.h"

namespace nivora {

namespace {

// Two or more student names make a family receipt; one name, or none, takes the single-student
// layout.
bool coversSeveral(const Receipt& receipt) {
    return receipt.studentNames.size() >= 2;
}

}  // namespace

// Renders the same document() result, so its exceptions pass on unchanged.
QByteArray ReceiptPrintService::build(const QString& receiptNo, PrintPageSize size) const {
    return document(receiptNo, size).toPdf();
}

PdfDocument ReceiptPrintService::document(const QString& receiptNo, PrintPageSize size) const {
    // The receipt is read again at print time, so a number that has since disappeared is refused
    // with a ChallanPrintException naming it.
    const std::optional<Receipt> receipt = m_challans->receiptByNo(receiptNo);
    if (!receipt) {
        throw ChallanPrintException(QStringLiteral("Receipt ") + receiptNo +
                                    QStringLiteral(" no longer exists."));
    }
    // The margins are 20 on the left and right and 18 on the top and bottom, and the blocks print
    // in the order they are added, with 8 between them and 18 before the signature.
    PdfSection section(size.pageFormat().withMargins(QMarginsF(20, 18, 20, 18)));
    section.add(_header())
        .add(PdfSpace::vertical(8))
        .add(_details(*receipt))
        .add(PdfSpace::vertical(8))
        .add(_lines(*receipt))
        .add(PdfSpace::vertical(8))
        .add(_totals(*receipt))
        .add(PdfSpace::vertical(18))
        .add(_signature());
    // The title uses the number stored on the receipt, not the argument that was passed in.
    PdfDocument document(QStringLiteral("Receipt ") + receipt->receiptNo);
    document.addSection(std::move(section));
    return document;
}

PdfBlockPtr ReceiptPrintService::_header() const {
    PrintLetterhead letterhead(m_profile.name);
    // The kept logo bytes are passed together with the challan setting for showing the logo, so
    // the receipt header follows that same setting.
    letterhead.logo(PrintLetterhead::logoImage(m_logo, m_settings.challanShowLogo()))
        .boxSize(36)
        .nameSize(16)
        .line(m_profile.phoneLine())
        .title(QStringLiteral("PAYMENT RECEIPT"), 2)
        .ruleGap(6);
    return pdfShare(std::move(letterhead));
}

PdfBlockPtr ReceiptPrintService::_details(const Receipt& receipt) {
    PrintLabelledGrid grid({PdfWidth::natural(), PdfWidth::natural()});
    grid.textSize(8.5).padding(6, 3).addRow({{QStringLiteral("Receipt #"), receipt.receiptNo},
                                             {QStringLiteral("Date"), Fmt::date(receipt.date)}});
    // In the family layout, Family falls back to the father's name when there is no family name,
    // and Paid for counts the names, so three children give "3 children".
    if (coversSeveral(receipt)) {
        const int count = static_cast<int>(receipt.studentNames.size());
        grid.addRow({{QStringLiteral("Family"), receipt.familyName.value_or(receipt.fatherName)},
                     {QStringLiteral("Father"), receipt.fatherName}})
            .addRow({{QStringLiteral("Children"), receipt.studentNames.join(QStringLiteral(", "))},
                     {QStringLiteral("Paid for"), QStringLiteral("%1 children").arg(count)}});
    } else {
        grid.addRow({{QStringLiteral("Student"), receipt.fullName},
                     {QStringLiteral("Father"), receipt.fatherName}})
            .addRow({{QStringLiteral("GR No"), receipt.grNo},
                     {QStringLiteral("Class"), receipt.className}});
    }
    // Reference prints "-" when the receipt has none.
    grid.addRow({{QStringLiteral("Method"), receipt.method.label()},
                 {QStringLiteral("Reference"), receipt.reference.value_or(QStringLiteral("-"))}});
    return pdfShare(grid.table());
}

PdfBlockPtr ReceiptPrintService::_lines(const Receipt& receipt) {
    // The columns flex in the ratio 1.6 : 4 : 2, so the charge column takes 4/7.6 of the width,
    // about 53%.
    PdfTable table({PdfWidth::flex(1.6), PdfWidth::flex(4), PdfWidth::flex(2)});
    table.borders(PrintLook::grid())
        .cellPadding(5, 5)
        .alignments({Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter,
                     Qt::AlignRight | Qt::AlignVCenter});
    table.addHeaderRow(table
                           .textRow({QStringLiteral("Month"), QStringLiteral("Charge settled"),
                                     QStringLiteral("Amount")},
                                    PdfTextStyle{.size = 8, .bold = true})
                           .fill(PrintLook::bandFill())
                           .minHeight(15));
    const PdfTextStyle text{.size = 8};
    // On a family receipt each charge is prefixed with its student, as in "Ali: Tuition fee", so
    // the lines of different children can be told apart.
    const bool several = coversSeveral(receipt);
    for (const ReceiptLine& line : receipt.lines) {
        const QString charge =
            several ? line.studentName + QStringLiteral(": ") + line.description : line.description;
        table.addRow(
            table
                .textRow({ChallanPrintService::shortMonth(line.periodYear, line.periodMonth),
                          charge, line.amount.format()},
                         text)
                .minHeight(15));
    }
    // The advance row appears only when the advance is strictly greater than zero.
    if (receipt.advance > Money()) {
        table.addRow(
            table
                .textRow({QStringLiteral("-"), QStringLiteral("Held as advance for coming months"),
                          receipt.advance.format()},
                         text)
                .minHeight(15));
    }
    return pdfShare(std::move(table));
}

PdfBlockPtr ReceiptPrintService::_totals(const Receipt& receipt) {
    const PdfTextStyle text{.size = 9};
    PdfColumn totals;
    // The bold total and the amount in words both come from receipt.total(). The two gaps of 3 and
    // 4 leave 7 between the outstanding line and the words.
    totals
        .add(PrintTotalLine::make(QStringLiteral("Total received"), receipt.total().format(),
                                  text.withBold()))
        .add(PdfSpace::vertical(3))
        .add(PrintTotalLine::make(QStringLiteral("Still outstanding"),
                                  receipt.balanceAfter.format(), text))
        .add(PdfSpace::vertical(3))
        .add(PdfSpace::vertical(4))
        .add(PdfText(QStringLiteral("Amount in Words: ") + receipt.total().inWords(),
                     PdfTextStyle{.size = 8, .italic = true}));
    return pdfShare(std::move(totals));
}

PdfBlockPtr ReceiptPrintService::_signature() {
    // The signature line carries the label CASHIER on the right.
    return pdfShare(PrintSignature(140, 4, 9).atRight(QStringLiteral("CASHIER")));
}

}  // namespace nivora
