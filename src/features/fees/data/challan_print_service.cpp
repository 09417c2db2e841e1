/*
 * Builds the printed challan as a PDF. document() looks the challan row up, and _buildFor() picks
 * the compact sizes for A5. _gather() reads the items, the student's challans, payments, plan and
 * trails through the repositories. The blocks below the letterhead are built once; each copy label
 * then gets its own section, with its own captioned header followed by those shared blocks.
 * SharedWidthTable delays building a table until its width is known, so columns can share that
 * width by weight.
 */
#include "features/fees/data/challan_print_service.h"

#include "core/fmt.h"
#include "core/printing/pdf_column.h"
#include "core/printing/pdf_row.h"
#include "core/printing/pdf_rule.h"
#include "core/printing/pdf_space.h"
#include "core/printing/pdf_text.h"
#include "core/printing/print_labelled_grid.h"
#include "core/printing/print_letterhead.h"
#include "core/printing/print_look.h"
#include "core/printing/print_total_line.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/installment_plan_repository.h"
#include "features/fees/domain/challan_print_exception.h"

#include <algorithm>
#include <cmath>

namespace nivora {

namespace {

// Lays its table out with fixed column widths worked out from the width it is given.
class SharedWidthTable : public PdfBlock {
public:
    // The table is built by a callback, so it can be rebuilt for whatever widths the caller works
    // out.
    SharedWidthTable(QList<qreal> weights, std::function<PdfTable(const QList<PdfWidth>&)> table)
        : m_weights(std::move(weights)), m_table(std::move(table)) {}

    // No width is known yet when the natural width is asked for, so the columns are offered as
    // flexible widths with the same weights.
    qreal naturalWidth(const PdfLayoutContext& context) const override {
        QList<PdfWidth> flexible;
        for (qreal weight : m_weights) {
            flexible.append(PdfWidth::flex(weight));
        }
        return m_table(flexible).naturalWidth(context);
    }

    // Each call builds a fresh table from fixed widths that split maxWidth by weight.
    PdfLayoutPtr layout(const PdfLayoutContext& context, qreal maxWidth,
                        qreal maxHeight) const override {
        qreal total = 0;
        for (qreal weight : m_weights) {
            total += weight;
        }
        QList<PdfWidth> widths;
        for (qreal weight : m_weights) {
            // Taking 0.01 off the width and flooring each share to a thousandth keeps the sum just
            // under maxWidth. For weights {5, 2.5} and a width of 300, the total weight is 7.5 and
            // the shares are 199.993 and 99.996, which sum to 299.989.
            const qreal share = (maxWidth - 0.01) * weight / total;
            widths.append(PdfWidth::fixed(std::floor(share * 1000) / 1000));
        }
        return m_table(widths).layout(context, maxWidth, maxHeight);
    }

private:
    QList<qreal> m_weights;
    std::function<PdfTable(const QList<PdfWidth>&)> m_table;
};

}  // namespace

// Both size sets are function-local statics built on first use, so the returned reference stays
// valid for the life of the program.
const ChallanPrintService::Sizes& ChallanPrintService::Sizes::of(bool compact) {
    static const Sizes full{.compact = false,
                            .marginX = 30,
                            .marginY = 28,
                            .gap = 10,
                            .boxSize = 46,
                            .nameSize = 20,
                            .lineSize = 9,
                            .ruleSpace = 8,
                            .gridText = 9,
                            .gridPadX = 6,
                            .gridPadY = 4,
                            .chargesText = 8.5,
                            .chargesMinRow = 18,
                            .chargesPadX = 5,
                            .chargesPadY = 5,
                            .statusWeights = {4, 2.2, 2.2, 2.2},
                            .plainWeights = {5, 2.5},
                            .totalsText = 9,
                            .totalsUnder = 3,
                            .divider = 6,
                            .wordsSpace = 6,
                            .wordsSize = 8.5,
                            .columnSpace = 10,
                            .historyText = 8,
                            .historyRow = 20,
                            .historyPadX = 5,
                            .historyPadY = 5,
                            .listText = 8,
                            .listMinRow = 14,
                            .listPadX = 5,
                            .listPadY = 5,
                            .signatureSpace = 24,
                            .signatureWidth = 140,
                            .signatureGap = 4,
                            .signatureSize = 9,
                            .lastPayments = 8};
    // The A5 form shrinks every margin, padding and text size, and lists 4 recent payments instead
    // of 8.
    static const Sizes small{.compact = true,
                             .marginX = 12,
                             .marginY = 10,
                             .gap = 4,
                             .boxSize = 34,
                             .nameSize = 15,
                             .lineSize = 8,
                             .ruleSpace = 3,
                             .gridText = 7.5,
                             .gridPadX = 3,
                             .gridPadY = 1.5,
                             .chargesText = 7.5,
                             .chargesMinRow = 11,
                             .chargesPadX = 2.5,
                             .chargesPadY = 1.5,
                             .statusWeights = {3, 2.3, 2.3, 2.3},
                             .plainWeights = {3.5, 2.5},
                             .totalsText = 8,
                             .totalsUnder = 1.5,
                             .divider = 4,
                             .wordsSpace = 3,
                             .wordsSize = 7.5,
                             .columnSpace = 6,
                             .historyText = 6.5,
                             .historyRow = 11.5,
                             .historyPadX = 2.5,
                             .historyPadY = 1.5,
                             .listText = 7,
                             .listMinRow = 11,
                             .listPadX = 2.5,
                             .listPadY = 1.5,
                             .signatureSpace = 18,
                             .signatureWidth = 110,
                             .signatureGap = 2,
                             .signatureSize = 8,
                             .lastPayments = 4};
    return compact ? small : full;
}

QByteArray ChallanPrintService::build(qint64 challanId, PrintPageSize size) const {
    return document(challanId, size).toPdf();
}

PdfDocument ChallanPrintService::document(qint64 challanId, PrintPageSize size) const {
    // The row is read afresh on every call. A missing row becomes a ChallanPrintException rather
    // than an empty document.
    const std::optional<ChallanRow> row = m_challans->rowById(challanId);
    if (!row) {
        throw ChallanPrintException(QStringLiteral("This challan no longer exists."));
    }
    return _buildFor(*row, size);
}

QStringList ChallanPrintService::copyLabels(int copies) {
    // Out-of-range settings are clamped: 0 prints one copy and 7 prints four.
    const int count = std::clamp(copies, 1, 4);
    if (count == 1) {
        // A single copy still needs one section, so it gets one empty caption and its letterhead
        // shows no copy label.
        return {QString()};
    }
    const QStringList all{QStringLiteral("Parent Copy"), QStringLiteral("School Copy"),
                          QStringLiteral("Bank Copy"), QStringLiteral("Office Copy")};
    return all.mid(0, count);
}

ChallanPrintService::Inputs ChallanPrintService::_gather(const ChallanRow& row,
                                                         bool compact) const {
    const Challan& challan = row.challan;
    Inputs inputs;
    inputs.row = row;
    // Every list comes from the repository at print time, so the PDF shows the data as it stands
    // when printed.
    inputs.items = m_challans->itemsFor(challan.id);
    inputs.all = m_challans->forStudent(challan.studentId);
    inputs.payments = m_challans->paymentsForStudent(challan.studentId);
    // The plan is read only when the setting asks for it and a plan repository was given;
    // otherwise inputs.plan stays empty and no plan table appears.
    if (m_settings.challanShowPlan() && m_plans) {
        inputs.plan = m_plans->forChallan(challan.id);
    }
    for (const Challan& any : inputs.all) {
        // Only positive balances are added, so an overpaid challan does not lower what the others
        // owe. Balances of 500, -200 and 300 give an outstanding of 800.
        if (any.balance() > Money()) {
            inputs.outstanding += any.balance();
        }
    }
    // The session history is always worked out, but it is printed only when the history setting is
    // on.
    inputs.history = sessionHistory(challan, inputs.all);
    if (m_settings.challanShowHistory()) {
        inputs.trails = m_challans->feeTrailsFor(challan.studentId);
    }
    // The repository gives the newest first; the table reads oldest first, ending with the
    // latest few.
    QList<Payment> oldestFirst(inputs.payments.crbegin(), inputs.payments.crend());
    const int keep = Sizes::of(compact).lastPayments;
    inputs.lastPayments =
        oldestFirst.size() > keep ? oldestFirst.mid(oldestFirst.size() - keep) : oldestFirst;
    return inputs;
}

PdfDocument ChallanPrintService::_buildFor(const ChallanRow& row, PrintPageSize size) const {
    // Only A5 gives the compact form; every other page size uses the full sizes.
    const bool compact = size == PrintPageSize::a5;
    const Sizes& sizes = Sizes::of(compact);
    const Inputs inputs = _gather(row, compact);
    const Challan& challan = row.challan;

    // Every block below the letterhead is the same in every copy: built once, shared.
    QList<PdfBlockPtr> body;
    body.append(pdfShare(PdfSpace::vertical(sizes.gap)));
    body.append(_infoGrid(row, sizes));
    body.append(pdfShare(PdfSpace::vertical(sizes.gap)));
    PdfColumn charges;
    charges.add(_itemsTable(inputs.items, sizes))
        .add(PdfSpace::vertical(sizes.gap))
        .add(_totals(challan, inputs.outstanding, sizes));
    // With history on, the charges column and the history table sit side by side, splitting the
    // row 6 to 5.
    if (m_settings.challanShowHistory()) {
        PdfRow beside;
        beside.spacing(sizes.columnSpace)
            .add(PdfWidth::flex(6), charges)
            .add(PdfWidth::flex(5),
                 _historyTable(inputs.history, inputs.trails, challan.id, sizes));
        body.append(pdfShare(std::move(beside)));
    } else {
        body.append(pdfShare(std::move(charges)));
    }
    // The setting alone is not enough: a student with no payments gets no payments block at all,
    // rather than an empty table.
    if (m_settings.challanShowPayments() && !inputs.payments.isEmpty()) {
        body.append(pdfShare(PdfSpace::vertical(sizes.gap)));
        body.append(_paymentsTable(inputs.lastPayments, sizes));
    }
    // A plan with no instalments is skipped, just like a missing plan.
    if (inputs.plan && !inputs.plan->installments.isEmpty()) {
        body.append(pdfShare(PdfSpace::vertical(sizes.gap)));
        body.append(_planTable(*inputs.plan, challan, sizes));
    }
    if (m_settings.challanShowSignatures()) {
        body.append(pdfShare(PdfSpace::vertical(sizes.signatureSpace)));
        body.append(_signatureLines(sizes));
    }
    body.append(pdfShare(PdfSpace::vertical(sizes.gap)));
    body.append(_note());

    // The logo block is built once and shared by every copy's header.
    const PdfBlockPtr logo = PrintLetterhead::logoImage(m_logo, m_settings.challanShowLogo());
    const PdfPageFormat format = size.pageFormat().withMargins(
        QMarginsF(sizes.marginX, sizes.marginY, sizes.marginX, sizes.marginY));
    PdfDocument document(QStringLiteral("Challan ") + challan.challanNo);
    // Each copy label becomes its own section. The same body block pointers go into every section,
    // so the copies are identical below their letterheads.
    for (const QString& caption : copyLabels(m_settings.challanCopies())) {
        PdfSection section(format);
        section.add(_header(caption, logo, sizes));
        for (const PdfBlockPtr& block : body) {
            section.add(block);
        }
        document.addSection(std::move(section));
    }
    return document;
}

PdfBlockPtr ChallanPrintService::_header(const QString& caption, const PdfBlockPtr& logo,
                                         const Sizes& sizes) const {
    QStringList parts;
    // Address and phone go into the letterhead line only when they are non-empty, joined by three
    // spaces.
    if (!m_profile.address.trimmed().isEmpty()) {
        parts.append(m_profile.address.trimmed());
    }
    if (!m_profile.phoneLine().isEmpty()) {
        parts.append(m_profile.phoneLine());
    }
    PrintLetterhead letterhead(m_profile.name);
    letterhead.logo(logo)
        .boxSize(sizes.boxSize)
        .nameSize(sizes.nameSize)
        .line(parts.join(QStringLiteral("   ")))
        .lineSize(sizes.lineSize)
        .caption(caption)
        .ruleGap(sizes.ruleSpace);
    return pdfShare(std::move(letterhead));
}

PdfBlockPtr ChallanPrintService::_infoGrid(const ChallanRow& row, const Sizes& sizes) {
    const Challan& challan = row.challan;
    const QString concession =
        challan.concessionTotal.isZero() ? QStringLiteral("-") : challan.concessionTotal.format();
    // Three equal columns of label and value pairs, in four rows: identity, names and due date,
    // class, then money.
    PrintLabelledGrid grid({PdfWidth::flex(), PdfWidth::flex(), PdfWidth::flex()});
    grid.textSize(sizes.gridText)
        .padding(sizes.gridPadX, sizes.gridPadY)
        .addRow({{QStringLiteral("Reg. Number (GR)"), row.grNo},
                 {QStringLiteral("Receipt #"), challan.challanNo},
                 {QStringLiteral("Date"), Fmt::date(challan.issueDate)}})
        .addRow({{QStringLiteral("Student Name"), row.fullName},
                 {QStringLiteral("Father Name"), row.fatherName},
                 {QStringLiteral("Due Date"), Fmt::date(challan.dueDate)}})
        .addRow({{QStringLiteral("Class"), row.className},
                 {QStringLiteral("Roll #"), row.rollNo.value_or(QStringLiteral("-"))},
                 {QStringLiteral("Month"), Fmt::monthYear(challan.period())}})
        .addRow({{QStringLiteral("Arrears"), challan.arrears.format()},
                 {QStringLiteral("Concession"), concession},
                 {QStringLiteral("Balance"), challan.balance().format()}});
    return pdfShare(grid.table());
}

PdfBlockPtr ChallanPrintService::_itemsTable(const QList<ChallanItem>& items,
                                             const Sizes& sizes) const {
    const bool withStatus = m_settings.challanShowChargeStatus();
    QList<QStringList> rows;
    for (const ChallanItem& item : items) {
        // The amount shown is net of the item's concession.
        const Money amount = item.amount - item.concession;
        if (withStatus) {
            rows.append({item.description, amount.format(), item.paid.format(),
                         std::max(amount - item.paid, Money()).format()});
        } else {
            rows.append({item.description, amount.format()});
        }
    }
    const QStringList header =
        withStatus ? QStringList{QStringLiteral("Fee Description"), QStringLiteral("Amount"),
                                 QStringLiteral("Paid"), QStringLiteral("Due")}
                   : QStringList{QStringLiteral("Fee Description"), QStringLiteral("Amount")};
    const PdfTextStyle text{.size = sizes.chargesText};
    return _sharingTheRow(
        withStatus ? sizes.statusWeights : sizes.plainWeights, [=](const QList<PdfWidth>& widths) {
            // The description column is left-aligned and every money column is right-aligned. The
            // list grows to match however many widths are given.
            QList<Qt::Alignment> alignments{Qt::AlignLeft | Qt::AlignVCenter};
            while (alignments.size() < widths.size()) {
                alignments.append(Qt::AlignRight | Qt::AlignVCenter);
            }
            PdfTable table(widths);
            table.borders(PrintLook::grid())
                .spanFullWidth(false)
                .cellPadding(sizes.chargesPadX, sizes.chargesPadY)
                .alignments(alignments);
            table.addHeaderRow(table.textRow(header, text.withBold())
                                   .fill(PrintLook::bandFill())
                                   .minHeight(sizes.chargesMinRow));
            for (const QStringList& cells : rows) {
                table.addRow(table.textRow(cells, text).minHeight(sizes.chargesMinRow));
            }
            return table;
        });
}

PdfBlockPtr ChallanPrintService::_totals(const Challan& challan, Money outstanding,
                                         const Sizes& sizes) {
    const PdfTextStyle text{.size = sizes.totalsText};
    const PdfSpace under = PdfSpace::vertical(sizes.totalsUnder);
    PdfColumn totals;
    // The lines print in this order: gross, concessions, a rule, the net amount as Total Fee
    // Receipt, then Total Outstanding across all the student's challans. The amount in words
    // follows the net amount, not the outstanding.
    totals
        .add(
            PrintTotalLine::make(QStringLiteral("Gross Amount"), challan.grossTotal.format(), text))
        .add(under)
        .add(PrintTotalLine::make(QStringLiteral("Less Concessions"),
                                  challan.concessionTotal.format(), text))
        .add(under)
        .add(PdfRule(PdfLineStyle::solid(1, PrintLook::lineGrey())).bandHeight(sizes.divider))
        .add(PrintTotalLine::make(QStringLiteral("Total Fee Receipt"), challan.netPayable.format(),
                                  text.withBold()))
        .add(under)
        .add(PrintTotalLine::make(QStringLiteral("Total Outstanding"), outstanding.format(),
                                  text.withBold()))
        .add(under)
        .add(PdfSpace::vertical(sizes.wordsSpace))
        .add(PdfText(QStringLiteral("Amount in Words: ") + challan.netPayable.inWords(),
                     PdfTextStyle{.size = sizes.wordsSize, .italic = true}));
    return pdfShare(std::move(totals));
}

PdfBlockPtr ChallanPrintService::_sharingTheRow(
    QList<qreal> weights, std::function<PdfTable(const QList<PdfWidth>&)> table) {
    // The table is held as a shared const block, so it can appear in every copy's section without
    // being rebuilt.
    return std::make_shared<const SharedWidthTable>(std::move(weights), std::move(table));
}

}  // namespace nivora
