/*
 * Turns one student's ledger, fetched through the ledger repository, into a paged PDF. `document`
 * loads the ledger once and stacks into one section the letterhead, student details, money
 * summary, table head, a band and table for each billed month, a grand-total strip, any advances
 * and signature lines. `build` writes that document out as bytes. The head strip, month tables and
 * grand total share `ledgerColumns` and `ledgerAlignments`, so their five columns line up. Only
 * `_header` reads the stored settings, profile and logo; the other builders are static and work
 * from the ledger alone.
 */
#include "features/fees/data/ledger_print_service.h"

#include "core/fmt.h"
#include "core/printing/pdf_box.h"
#include "core/printing/pdf_column.h"
#include "core/printing/pdf_space.h"
#include "core/printing/pdf_table.h"
#include "core/printing/pdf_text.h"
#include "core/printing/print_labelled_grid.h"
#include "core/printing/print_letterhead.h"
#include "core/printing/print_look.h"
#include "core/printing/print_signature.h"
#include "core/printing/print_total_line.h"
#include "features/fees/data/ledger_repository.h"
#include "features/fees/domain/challan_print_exception.h"

#include <utility>

namespace nivora {

namespace {

// The five columns the table head, every month's entries and the grand total share, so they
// line up down the page.
QList<PdfWidth> ledgerColumns() {
    // Particulars gets the largest weight, 4.4, because it holds a title and a detail line; the
    // three money columns get nearly equal weights.
    return {PdfWidth::flex(1.5), PdfWidth::flex(4.4), PdfWidth::flex(1.7), PdfWidth::flex(1.7),
            PdfWidth::flex(1.8)};
}

// Date and Particulars sit left and the three amounts sit right, so their digits line up down the
// page.
QList<Qt::Alignment> ledgerAlignments() {
    return {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight};
}

// Shared by strips, month bands and cells: 8-point text, bold for heads and totals.
const PdfTextStyle headText{.size = 8, .bold = true};
const PdfTextStyle cellText{.size = 8};

// A one-row strip on a fill, without grid lines: the table head and the grand total.
PdfTable strip(const QStringList& texts) {
    PdfTable table(ledgerColumns());
    table.cellPadding(4, 3).alignments(ledgerAlignments());
    // A single text row on the head fill. Unlike the month tables, no borders are set.
    table.addRow(table.textRow(texts, headText).fill(PrintLook::headFill()));
    return table;
}

// Zero prints as blank. A charge row, whose credit is zero, leaves Received empty, and a payment
// row leaves Charge empty.
QString moneyOrEmpty(Money amount) {
    return amount.isZero() ? QString() : amount.format();
}

// The title is bold for every kind except a plain charge, so payments, adjustments, instalments
// and arrears stand out. The details join into one smaller grey line: details of "against Tuition"
// on a late payment print as "against Tuition | cleared arrears".
PdfColumn particulars(const LedgerEntry& entry) {
    // Copied because `entry` is const and the late flag and status are appended.
    QStringList details = entry.details;
    if (entry.paidLate) {
        details.append(QStringLiteral("cleared arrears"));
    }
    if (entry.status) {
        details.append(*entry.status);
    }
    PdfColumn cell;
    cell.add(PdfText(entry.title, cellText.withBold(entry.kind != LedgerEntryKind::charge)));
    if (!details.isEmpty()) {
        cell.add(PdfText(details.join(QStringLiteral(" | ")),
                         PdfTextStyle{.size = 6.5, .color = PrintLook::secondary()}));
    }
    return cell;
}

}  // namespace

QByteArray LedgerPrintService::build(qint64 studentId, PrintPageSize size) const {
    return document(studentId, size).toPdf();
}

PdfDocument LedgerPrintService::document(qint64 studentId, PrintPageSize size) const {
    // The ledger is fetched before any layout, so a missing student throws instead of producing a
    // near-empty PDF.
    const std::optional<StudentLedger> ledger = m_ledgers->forStudent(studentId);
    if (!ledger) {
        throw ChallanPrintException(QStringLiteral("This student no longer exists."));
    }
    PdfSection section(size.pageFormat().withMargins(PrintLook::pageMargins()));
    section.footer(PrintLook::pageFooter());
    section.add(_header())
        .add(PdfSpace::vertical(8))
        .add(_student(*ledger))
        .add(PdfSpace::vertical(8))
        .add(_summary(*ledger))
        .add(PdfSpace::vertical(10));
    // With no months there is a single sentence in place of the table, and no grand-total strip.
    if (ledger->months.isEmpty()) {
        section.add(PdfText(QStringLiteral("This student has not been billed for any month yet."),
                            PdfTextStyle{.size = 9}));
    } else {
        // A band never stays alone at the foot of a page, away from its entries, and neither
        // does the table head printed once above the first month: it goes over with that month.
        PdfBlockPtr head = _tableHead();
        for (const LedgerMonth& month : ledger->months) {
            PdfColumn banded;
            // `head` is non-null only on the first pass. `std::exchange` hands it to the first
            // month's column and leaves null behind, so later months print no head.
            if (head) {
                banded.add(std::exchange(head, nullptr)).keepWithNext();
            }
            // `keepWithNext` on the band ties it to that month's table.
            banded.add(_monthBand(month)).keepWithNext().add(_monthTable(month));
            section.add(std::move(banded));
        }
        section.add(_grandTotal(*ledger));
    }
    // The advances block appears only when the student has at least one advance.
    if (!ledger->advances.isEmpty()) {
        section.add(PdfSpace::vertical(10)).add(_advances(*ledger));
    }
    section.add(PdfSpace::vertical(22))
        .add(PrintSignature().row(QStringLiteral("PARENT / GUARDIAN"),
                                  QStringLiteral("ACCOUNTANT")));
    PdfDocument document(QStringLiteral("Fee ledger ") + ledger->student.fullName);
    document.addSection(std::move(section));
    return document;
}

// The only builder that reads instance state. The logo goes through `PrintLetterhead::logoImage`
// with the stored bytes and the `challanShowLogo` setting.
PdfBlockPtr LedgerPrintService::_header() const {
    PrintLetterhead letterhead(m_profile.name);
    letterhead.logo(PrintLetterhead::logoImage(m_logo, m_settings.challanShowLogo()))
        .line(m_profile.address)
        .line(m_profile.phoneLine())
        .title(QStringLiteral("FEE LEDGER"), 3);
    return pdfShare(std::move(letterhead));
}

// Two columns of label and value pairs. A missing roll number prints "-", and "Printed on" shows
// `ledger.today`, the moment the ledger was built for.
PdfBlockPtr LedgerPrintService::_student(const StudentLedger& ledger) {
    const LedgerStudent& student = ledger.student;
    PrintLabelledGrid grid({PdfWidth::flex(), PdfWidth::flex()});
    grid.addRow({{QStringLiteral("Student"), student.fullName},
                 {QStringLiteral("Father"), student.fatherName}})
        .addRow(
            {{QStringLiteral("GR No"), student.grNo}, {QStringLiteral("Class"), student.className}})
        .addRow({{QStringLiteral("Roll No"), student.rollNo.value_or(QStringLiteral("-"))},
                 {QStringLiteral("Printed on"), Fmt::date(ledger.today)}});
    return pdfShare(grid.table());
}

// Four equal cells, each a small grey label over its amount, on the total fill; only Outstanding
// is bold. The values come from the ledger's own totals.
PdfBlockPtr LedgerPrintService::_summary(const StudentLedger& ledger) {
    auto cell = [](const QString& label, Money amount, bool bold) {
        PdfColumn column;
        column.add(PdfText(label, PdfTextStyle{.size = 7, .color = PrintLook::secondary()}))
            .add(PdfSpace::vertical(1))
            .add(PdfText(amount.format(), PdfTextStyle{.size = 9, .bold = bold}));
        return column;
    };
    PdfTable table({PdfWidth::flex(), PdfWidth::flex(), PdfWidth::flex(), PdfWidth::flex()});
    table.borders(PrintLook::grid()).cellPadding(6, 4);
    PdfTableRow row;
    row.add(cell(QStringLiteral("Total billed"), ledger.billed(), false))
        .add(cell(QStringLiteral("Concession allowed"), ledger.concession(), false))
        .add(cell(QStringLiteral("Total received"), ledger.paid(), false))
        .add(cell(QStringLiteral("Outstanding"), ledger.outstanding(), true))
        .fill(PrintLook::totalFill());
    table.addRow(row);
    return pdfShare(std::move(table));
}

PdfBlockPtr LedgerPrintService::_tableHead() {
    return pdfShare(
        strip({QStringLiteral("Date"), QStringLiteral("Particulars"), QStringLiteral("Charge"),
               QStringLiteral("Received"), QStringLiteral("Balance")}));
}

// The left side reads "month year | Challan no | Due date". The right side gives the balance after
// all of the month's charges and payments.
PdfBlockPtr LedgerPrintService::_monthBand(const LedgerMonth& month) {
    const Challan& challan = month.challan;
    const QString heading = Fmt::monthYear(challan.period()) + QStringLiteral("   |   Challan ") +
                            challan.challanNo + QStringLiteral("   |   Due ") +
                            Fmt::date(challan.dueDate);
    PdfBox band;
    band.expand()
        .fill(PrintLook::bandFill())
        .padding(4, 3)
        .child(PrintTotalLine::make(
            heading, QStringLiteral("Closing balance ") + month.closingBalance.format(), headText));
    return pdfShare(std::move(band));
}

// One row per entry, in the order the repository gave. Entries with no balance, such as
// adjustments and instalment lines, leave the last column blank.
PdfBlockPtr LedgerPrintService::_monthTable(const LedgerMonth& month) {
    PdfTable table(ledgerColumns());
    table.borders(PrintLook::grid()).cellPadding(4, 2.5).alignments(ledgerAlignments());
    for (const LedgerEntry& entry : month.entries) {
        PdfTableRow row;
        row.add(PdfText(Fmt::date(entry.date), cellText))
            .add(particulars(entry))
            .add(PdfText(moneyOrEmpty(entry.debit), cellText).align(Qt::AlignRight))
            .add(PdfText(moneyOrEmpty(entry.credit), cellText).align(Qt::AlignRight))
            .add(PdfText(entry.balance ? entry.balance->format() : QString(), cellText)
                     .align(Qt::AlignRight));
        table.addRow(row);
    }
    return pdfShare(std::move(table));
}

// Uses the ledger totals rather than summing the printed rows; the Date cell stays empty so the
// label sits under Particulars.
PdfBlockPtr LedgerPrintService::_grandTotal(const StudentLedger& ledger) {
    return pdfShare(
        strip({QString(), QStringLiteral("Total for the whole period"), ledger.billed().format(),
               ledger.paid().format(), ledger.outstanding().format()}));
}

// Six columns sized to their content, with a header row on the band fill. Still held is each
// credit's `remaining()`. The heading and the spacer are kept with the table so the heading never
// ends a page alone.
PdfBlockPtr LedgerPrintService::_advances(const StudentLedger& ledger) {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const PdfTextStyle text{.size = 7.5};
    PdfTable table({PdfWidth::natural(), PdfWidth::natural(), PdfWidth::natural(),
                    PdfWidth::natural(), PdfWidth::natural(), PdfWidth::natural()});
    table.borders(PrintLook::grid())
        .cellPadding(5, 5)
        .alignments({left, left, left, right, right, right});
    table.addHeaderRow(table
                           .textRow({QStringLiteral("Received"), QStringLiteral("Receipt"),
                                     QStringLiteral("Method"), QStringLiteral("Amount"),
                                     QStringLiteral("Applied"), QStringLiteral("Still held")},
                                    text.withBold())
                           .fill(PrintLook::bandFill())
                           .minHeight(14));
    for (const AdvanceCredit& credit : ledger.advances) {
        table.addRow(table
                         .textRow({Fmt::date(credit.receivedOn),
                                   credit.receiptNo.value_or(QStringLiteral("-")),
                                   credit.method.label(), credit.amount.format(),
                                   credit.applied.format(), credit.remaining().format()},
                                  text)
                         .minHeight(14));
    }
    PdfColumn block;
    block.add(PdfText(QStringLiteral("ADVANCE PAID"), PdfTextStyle{.size = 9, .bold = true}))
        .keepWithNext()
        .add(PdfSpace::vertical(3))
        .keepWithNext()
        .add(table);
    return pdfShare(std::move(block));
}

}  // namespace nivora
