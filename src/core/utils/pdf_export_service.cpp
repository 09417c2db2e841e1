#include "core/utils/pdf_export_service.h"

#include "core/printing/pdf_box.h"
#include "core/printing/pdf_column.h"
#include "core/printing/pdf_document.h"
#include "core/printing/pdf_image.h"
#include "core/printing/pdf_row.h"
#include "core/printing/pdf_rule.h"
#include "core/printing/pdf_section.h"
#include "core/printing/pdf_space.h"
#include "core/printing/pdf_table.h"
#include "core/printing/pdf_text.h"
#include "core/utils/report_table.h"

#include <QColor>

#include <algorithm>
#include <utility>

namespace nivora {

namespace {

const QColor kMuted(0x61, 0x61, 0x61);
const QColor kFaint(0x75, 0x75, 0x75);
const QColor kBandFill(0xE0, 0xE0, 0xE0);
const QColor kBandCount(0x42, 0x42, 0x42);
const QColor kHeaderFill(0xEE, 0xEE, 0xEE);
const QColor kRowRule(0xE0, 0xE0, 0xE0);
const QColor kNote(0xB7, 0x1C, 0x1C);

PdfTextStyle style(qreal size, bool bold = false, const QColor& color = Qt::black) {
    return PdfTextStyle{}.withSize(size).withBold(bold).withColor(color);
}

QColor fillOf(RowTone tone) {
    switch (tone) {
        case RowTone::settled:
            return QColor(0xE8, 0xF5, 0xE9);
        case RowTone::owing:
            return QColor(0xFD, 0xEC, 0xEA);
        case RowTone::partWay:
            return QColor(0xFF, 0xF6, 0xE5);
        case RowTone::plain:
            break;
    }
    return Qt::transparent;
}

// Exactly one text per heading: short rows are filled with "", long ones cut.
QStringList cellsOf(const QStringList& row, qsizetype columns) {
    QStringList cells = row.mid(0, columns);
    while (cells.size() < columns) {
        cells.append(QString());
    }
    return cells;
}

// An empty table of the report's columns, laid out as every table of the document is.
PdfTable emptyTable(const ReportTable& table, const QList<int>& weights) {
    QList<PdfWidth> columns;
    QList<Qt::Alignment> alignments;
    for (qsizetype index = 0; index < weights.size(); ++index) {
        columns.append(PdfWidth::flex(weights.at(index)));
        alignments.append(table.numericColumns.contains(static_cast<int>(index))
                              ? Qt::AlignRight | Qt::AlignTop
                              : Qt::AlignLeft | Qt::AlignTop);
    }
    PdfTable grid(columns);
    grid.alignments(alignments)
        .cellPadding(QMarginsF(4, 3.5, 4, 3.5))
        .borders(PdfTableBorders::rowRules(PdfLineStyle::solid(0.5, kRowRule)))
        .spanFullWidth(true);
    return grid;
}

PdfBlockPtr rowsTable(const ReportTable& table, const QList<int>& weights,
                      const QList<QStringList>& rows) {
    PdfTable grid = emptyTable(table, weights);
    grid.repeatHeader(true);
    grid.addHeaderRow(grid.textRow(table.headers, style(9, true)).fill(kHeaderFill));
    for (const QStringList& row : rows) {
        grid.addRow(
            grid.textRow(cellsOf(row, weights.size()), style(8.5)).fill(fillOf(table.toneOf(row))));
    }
    return pdfShare(std::move(grid));
}

PdfBlockPtr totalsTable(const ReportTable& table, const QList<int>& weights) {
    PdfTable grid = emptyTable(table, weights);
    grid.addRow(
        grid.textRow(cellsOf(*table.total, weights.size()), style(9, true)).fill(kHeaderFill));
    return pdfShare(std::move(grid));
}

PdfBlockPtr band(const ReportGroup& group) {
    const auto count = group.rows.size();
    const QString rows =
        QString::number(count) + (count == 1 ? QStringLiteral(" row") : QStringLiteral(" rows"));
    PdfRow line;
    line.align(Qt::AlignVCenter)
        .add(PdfWidth::flex(1), PdfText(group.label, style(8.5, true)))
        .add(PdfWidth::natural(), PdfText(rows, style(7.5, false, kBandCount)));
    PdfBox box;
    box.fill(kBandFill).padding(QMarginsF(4, 3, 4, 3)).expand().child(std::move(line));
    return pdfShare(std::move(box));
}

}  // namespace

PdfExportService::PdfExportService(SchoolProfile profile, std::optional<QByteArray> logoBytes)
    : m_profile(std::move(profile)), m_logo(std::move(logoBytes)) {}

QList<int> PdfExportService::columnWeights(const ReportTable& table) {
    QList<int> weights;
    for (qsizetype column = 0; column < table.headers.size(); ++column) {
        qsizetype longest = table.headers.at(column).size();
        for (const QStringList& row : table.rows) {
            if (column < row.size()) {
                longest = std::max(longest, row.at(column).size());
            }
        }
        weights.append(static_cast<int>(std::clamp<qsizetype>(longest, 6, 26)));
    }
    return weights;
}

QByteArray PdfExportService::build(const ReportTable& table) const {
    // The letterhead: the school's name and contact line when it has a name, then the report's
    // heading, beside the logo when there is one, over a rule.
    PdfColumn heading;
    const QString schoolName = m_profile.name.trimmed();
    if (!schoolName.isEmpty()) {
        heading.add(PdfText(schoolName, style(16, true)));
        QStringList contact;
        if (!m_profile.address.trimmed().isEmpty()) {
            contact.append(m_profile.address.trimmed());
        }
        if (!m_profile.phoneLine().isEmpty()) {
            contact.append(m_profile.phoneLine());
        }
        if (!contact.isEmpty()) {
            heading.add(
                PdfText(contact.join(QStringLiteral("  \u00B7  ")), style(9, false, kMuted)));
        }
        heading.add(PdfSpace::vertical(8));
    }
    heading.add(PdfText(table.title, style(12, true)));
    heading.add(PdfText(table.subtitle, style(9, false, kMuted)));
    if (table.sources.size() >= 2) {
        heading.add(PdfText(QStringLiteral("Includes: ") + table.sources.join(QStringLiteral(", ")),
                            style(8, false, kFaint)));
    }
    for (const QString& note : table.notes) {
        heading.add(PdfText(note, style(8, false, kNote)));
    }

    PdfBox letterheadBox;
    letterheadBox.padding(QMarginsF(0, 0, 0, 8))
        .borderBottom(PdfLineStyle::solid(1, kFaint))
        .expand();
    if (m_logo) {
        PdfBox logo;
        logo.size(36, 36).align(Qt::AlignCenter).child(PdfImage(*m_logo));
        PdfRow row;
        row.spacing(10).add(PdfWidth::fixed(36), std::move(logo)).add(PdfWidth::flex(1), heading);
        letterheadBox.child(std::move(row));
    } else {
        letterheadBox.child(heading);
    }
    PdfColumn letterhead;
    letterhead.add(std::move(letterheadBox)).add(PdfSpace::vertical(12));
    const PdfBlockPtr firstPageHead = pdfShare(std::move(letterhead));

    PdfColumn running;
    running.add(PdfText(table.title, style(9, false, kMuted))).add(PdfSpace::vertical(8));
    const PdfBlockPtr laterPageHead = pdfShare(std::move(running));

    PdfSection section(PdfPageFormat(595.28, 841.89, QMarginsF(28, 28, 28, 36)));
    section
        .header([firstPageHead, laterPageHead](const PdfPageInfo& page) {
            return page.pageNumber == 1 ? firstPageHead : laterPageHead;
        })
        .footer(PdfSection::pageNumbers(style(8, false, kMuted), 8, Qt::AlignRight));

    const QList<int> weights = columnWeights(table);
    if (!weights.isEmpty()) {
        for (const ReportGroup& group : table.groups()) {
            if (!group.label.isEmpty()) {
                section.add(band(group));
            }
            section.add(rowsTable(table, weights, group.rows));
        }
        if (table.total) {
            section.add(totalsTable(table, weights));
        }
    }

    PdfDocument document(table.title);
    document.addSection(std::move(section));
    return document.toPdf();
}

}  // namespace nivora
