// The optional lower blocks of the printed challan: the session's fee history beside the
// charges, the recent payments, the instalment plan, the signature lines and the closing note.
#include "features/fees/data/challan_print_service.h"

#include "core/fmt.h"
#include "core/printing/pdf_fit.h"
#include "core/printing/pdf_text.h"
#include "core/printing/print_look.h"
#include "core/printing/print_signature.h"
#include "core/utils/clock.h"
#include "features/fees/data/challan_repository.h"

#include <algorithm>

namespace nivora {

namespace {

QString threeLetterMonth(int month) {
    static const QStringList names{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // value() gives an empty string for an index outside the list, so a month of 0 or 13 prints no
    // name.
    return names.value(month - 1);
}

// A data table of the payments and plan look: filled head row repeated on every page.
PdfTable listTable(const QList<PdfWidth>& widths, const QList<Qt::Alignment>& alignments,
                   const QStringList& header, qreal textSize, qreal minRow, qreal padX,
                   qreal padY) {
    PdfTable table(widths);
    table.borders(PrintLook::grid()).cellPadding(padX, padY).alignments(alignments);
    table.addHeaderRow(table.textRow(header, PdfTextStyle{.size = textSize, .bold = true})
                           .fill(PrintLook::bandFill())
                           .minHeight(minRow));
    return table;
}

}  // namespace

// The history keeps challans of the same session whose period is not after the printed one.
// stable_sort keeps the input order among challans of the same period.
QList<Challan> ChallanPrintService::sessionHistory(const Challan& printed,
                                                   const QList<Challan>& all) {
    QList<Challan> history;
    for (const Challan& challan : all) {
        if (challan.sessionId == printed.sessionId && challan.period() <= printed.period()) {
            history.append(challan);
        }
    }
    std::stable_sort(history.begin(), history.end(),
                     [](const Challan& a, const Challan& b) { return a.period() < b.period(); });
    return history;
}

QString ChallanPrintService::shortMonth(int year, int month) {
    // The year is cut to its last two digits without padding: 2025 gives "Jan 25" and 2005 gives
    // "Jan 5".
    return threeLetterMonth(month) + QLatin1Char(' ') + QString::number(year % 100);
}

QString ChallanPrintService::shortMonth(const QDate& month) {
    return shortMonth(month.year(), month.month());
}

QString ChallanPrintService::paidInLabel(const QList<QDate>& months) {
    if (months.isEmpty()) {
        return {};
    }
    // Every month is compared with the first one's year. A single mismatch switches every part to
    // carry its own year.
    const bool oneYear = std::all_of(months.begin(), months.end(), [&](const QDate& month) {
        return month.year() == months.first().year();
    });
    QStringList parts;
    for (const QDate& month : months) {
        parts.append(oneYear ? threeLetterMonth(month.month()) : shortMonth(month));
    }
    QString label = parts.join(QStringLiteral(", "));
    if (oneYear) {
        // In the one-year case the year is written once at the end: Jan and Feb of 2025 give "Jan,
        // Feb 25".
        label += QLatin1Char(' ') + QString::number(months.first().year() % 100);
    }
    return label;
}

QString ChallanPrintService::ordinal(int number) {
    QString suffix = QStringLiteral("th");
    // Endings of 11 to 13 keep "th": 12 gives "12th" and 112 gives "112th", while 21 gives "21st"
    // and 102 gives "102nd".
    if (number % 100 < 11 || number % 100 > 13) {
        switch (number % 10) {
            case 1:
                suffix = QStringLiteral("st");
                break;
            case 2:
                suffix = QStringLiteral("nd");
                break;
            case 3:
                suffix = QStringLiteral("rd");
                break;
            default:
                break;
        }
    }
    return QString::number(number) + suffix;
}

QString ChallanPrintService::note() const {
    const QString own = m_settings.challanFooterNote().trimmed();
    // A school's own note replaces the built-in text entirely, including the due day and any fine.
    if (!own.isEmpty()) {
        return own;
    }
    QString note = QStringLiteral("NOTE: The last date for fee deposit is the ") +
                   ordinal(m_settings.challanDueDay()) + QStringLiteral(" of each month.");
    // The late fee is one flat amount, added once when a payment comes in after the due date;
    // with no amount set none is charged, so none is promised.
    if (m_settings.fineEnabled() && m_settings.fineAmount() > Money()) {
        note += QStringLiteral(" A fine of ") + m_settings.fineAmount().format() +
                QStringLiteral(" is charged once after the due date.");
    }
    return note;
}

PdfBlockPtr ChallanPrintService::_historyTable(const QList<Challan>& history,
                                               const ChallanFeeTrails& trails, qint64 printedId,
                                               const Sizes& sizes) {
    // Fewer rows than this are padded with empty rows to twelve. More rows are all printed and no
    // padding is added.
    constexpr int rowsShown = 12;
    QList<QStringList> rows;
    QList<bool> bold;
    for (const Challan& challan : history) {
        const ChallanFeeTrail trail = trails.value(challan.id);
        rows.append({shortMonth(challan.period()), trail.feeCodes.join(QStringLiteral(", ")),
                     challan.netPayable.formatNumber(), challan.paid.formatNumber(),
                     std::max(challan.balance(), Money()).formatNumber(),
                     paidInLabel(trail.paidMonths)});
        // The printed challan's own row is set in bold so it stands out in the history.
        bold.append(challan.id == printedId);
    }
    // Six columns by weight; the Paid in column is widest because it can list several months.
    return _sharingTheRow({1.8, 1.7, 1.6, 1.6, 1.6, 2.7}, [=](const QList<PdfWidth>& widths) {
        const QList<Qt::Alignment> alignments{
            Qt::AlignLeft | Qt::AlignVCenter,  Qt::AlignLeft | Qt::AlignVCenter,
            Qt::AlignRight | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
            Qt::AlignRight | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter};
        const PdfTextStyle text{.size = sizes.historyText};
        // Every cell keeps the row's fixed height: text too long for it is shrunk evenly
        // rather than wrapped or widened.
        auto fitted = [&](const QStringList& cells, const PdfTextStyle& style) {
            PdfTableRow row;
            for (const QString& cell : cells) {
                if (cell.isEmpty()) {
                    // An empty text gets no block at all, rather than a text block with nothing in
                    // it.
                    row.add(PdfBlockPtr());
                } else {
                    row.add(PdfFit(PdfText(cell, style)));
                }
            }
            return row.fixedHeight(sizes.historyRow);
        };
        PdfTable table(widths);
        table.borders(PrintLook::grid())
            .spanFullWidth(false)
            .repeatHeader(false)
            .cellPadding(sizes.historyPadX, sizes.historyPadY)
            .alignments(alignments);
        table.addHeaderRow(
            fitted({QStringLiteral("Month"), QStringLiteral("Fee"), QStringLiteral("Billed"),
                    QStringLiteral("Paid"), QStringLiteral("Due"), QStringLiteral("Paid in")},
                   text.withBold())
                .fill(PrintLook::bandFill()));
        for (int index = 0; index < rows.size(); ++index) {
            table.addRow(fitted(rows[index], text.withBold(bold[index])));
        }
        for (int index = static_cast<int>(rows.size()); index < rowsShown; ++index) {
            // Padding rows keep the same fixed height, so the table is always as tall as twelve
            // rows of data.
            table.addRow(PdfTableRow().fixedHeight(sizes.historyRow));
        }
        return table;
    });
}

PdfBlockPtr ChallanPrintService::_paymentsTable(const QList<Payment>& payments,
                                                const Sizes& sizes) {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    PdfTable table =
        listTable({PdfWidth::flex(2), PdfWidth::flex(2), PdfWidth::flex(2.5), PdfWidth::flex(2),
                   PdfWidth::flex(2)},
                  {left, left, left, left, Qt::AlignRight | Qt::AlignVCenter},
                  {QStringLiteral("Payment received"), QStringLiteral("Entered on"),
                   QStringLiteral("Receipt #"), QStringLiteral("Method"), QStringLiteral("Amount")},
                  sizes.listText, sizes.listMinRow, sizes.listPadX, sizes.listPadY);
    for (const Payment& payment : payments) {
        // Payments with no entry time print "-". A missing receipt number also prints "-".
        const QString entered =
            payment.createdAt ? Fmt::date(*payment.createdAt) : QStringLiteral("-");
        table.addRow(table
                         .textRow({Fmt::date(payment.paidOn), entered,
                                   payment.receiptNo.value_or(QStringLiteral("-")),
                                   payment.method.label(), payment.amount.format()},
                                  PdfTextStyle{.size = sizes.listText})
                         .minHeight(sizes.listMinRow));
    }
    return pdfShare(std::move(table));
}

PdfBlockPtr ChallanPrintService::_planTable(const InstallmentPlan& plan, const Challan& challan,
                                            const Sizes& sizes) const {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    PdfTable table =
        listTable({PdfWidth::flex(2), PdfWidth::flex(2), PdfWidth::flex(2), PdfWidth::flex(2)},
                  {left, left, Qt::AlignRight | Qt::AlignVCenter, left},
                  {QStringLiteral("Instalment"), QStringLiteral("Due by"), QStringLiteral("Amount"),
                   QStringLiteral("Status")},
                  sizes.listText, sizes.listMinRow, sizes.listPadX, sizes.listPadY);
    const int count = static_cast<int>(plan.installments.size());
    // Statuses are worked out against today's date from the repository's clock, so the same plan
    // printed on different days can show different statuses.
    for (const auto& [installment, status] : plan.statusOn(challan, m_challans->clock().today())) {
        table.addRow(table
                         .textRow({QStringLiteral("%1 of %2").arg(installment.seq).arg(count),
                                   Fmt::date(installment.dueDate), installment.amount.format(),
                                   status.label()},
                                  PdfTextStyle{.size = sizes.listText})
                         .minHeight(sizes.listMinRow));
    }
    return pdfShare(std::move(table));
}

PdfBlockPtr ChallanPrintService::_signatureLines(const Sizes& sizes) {
    return pdfShare(PrintSignature(sizes.signatureWidth, sizes.signatureGap, sizes.signatureSize)
                        .row(QStringLiteral("OFFICER"), QStringLiteral("CASHIER")));
}

PdfBlockPtr ChallanPrintService::_note() const {
    // The note uses size 8 in both the full and the compact form, since it is not taken from
    // Sizes.
    return pdfShare(PdfText(note(), PdfTextStyle{.size = 8, .color = PrintLook::secondary()}));
}

}  // namespace nivora
