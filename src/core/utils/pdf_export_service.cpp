#include "core/utils/pdf_export_service.h"

#include "core/printing/pdf_box.h"
#include "core/printing/pdf_column.h"
#include "core/printing/pdf_document.h"
#include "core/printing/pdf_image.h"
#include "core/printing/pdf_layout_context.h"
#include "core/printing/pdf_row.h"
#include "core/printing/pdf_rule.h"
#include "core/printing/pdf_section.h"
#include "core/printing/pdf_space.h"
#include "core/printing/pdf_table.h"
#include "core/printing/pdf_text.h"
#include "core/printing/print_page_size.h"
#include "core/utils/least_shares.h"
#include "core/utils/report_table.h"
#include "core/utils/widest_texts.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <numeric>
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

// The report's margins, whatever the paper.
const QMarginsF kMargins(28, 28, 28, 36);
// Inner margins of a table cell.
constexpr qreal kCellPaddingX = 4;
constexpr qreal kCellPaddingY = 3.5;
// The body type of a table, and the smallest it is shrunk to on paper too narrow for the
// report's columns even turned sideways: 6.5 pt still reads on paper held in the hand.
constexpr qreal kBodySize = 8.5;
constexpr qreal kSmallestBodySize = 6.5;
constexpr qreal kShrinkStep = 0.25;
// What measuring and rounding may differ by; far below anything a reader could see.
constexpr qreal kSlack = 0.01;
// The narrowest the columns that give way are cut to before the next kind of column gives way
// with them: a cell's margins and a few characters of the smallest type.
constexpr qreal kNarrowestCut = 2 * kCellPaddingX + 20;

PdfTextStyle style(qreal size, bool bold = false, const QColor& color = Qt::black) {
    return PdfTextStyle{}.withSize(size).withBold(bold).withColor(color);
}

// The table's type, every size in step with the body's.
struct TableType {
    qreal body = kBodySize;

    qreal scale() const { return body / kBodySize; }
    PdfTextStyle head() const { return style(9 * scale(), true); }
    PdfTextStyle row() const { return style(body); }
    PdfTextStyle total() const { return style(9 * scale(), true); }
    PdfTextStyle band() const { return style(body, true); }
    PdfTextStyle bandCount() const { return style(7.5 * scale(), false, kBandCount); }
};

// The texts of a column: whole, as they stand on one line when there is room, and in the
// pieces that must never break: the words of its heading, of its cells and of its total, each
// set in its own style, an amount or count being one piece. Of the rows, only the texts and
// pieces that can be the widest in the body's type: a long report repeats its methods and
// classes and has a stamp and a number of its own on every row, and the layout measures the
// column again for every type size it tries.
struct ColumnTexts {
    QString heading;
    QStringList rows;
    QStringList total;
    QStringList headingWords;
    QStringList rowPieces;
    QStringList totalPieces;
};

// The text whole, or its words, as views of it.
void addPieces(QList<QStringView>& pieces, QStringView text, bool whole) {
    if (whole) {
        if (!text.isEmpty()) {
            pieces.append(text);
        }
        return;
    }
    // Words end where the printed paragraph breaks its lines: at any space.
    qsizetype start = -1;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        const bool space = at == text.size() || text.at(at).isSpace();
        if (space && start >= 0) {
            pieces.append(text.mid(start, at - start));
            start = -1;
        } else if (!space && start < 0) {
            start = at;
        }
    }
}

QStringList piecesOf(QStringView text, bool whole) {
    QList<QStringView> pieces;
    addPieces(pieces, text, whole);
    QStringList texts;
    for (const QStringView piece : pieces) {
        texts.append(piece.toString());
    }
    return texts;
}

QList<ColumnTexts> textsOf(const ReportTable& table, const PdfLayoutContext& context) {
    const PdfTextStyle body = TableType{}.row();
    const WidestTexts::Measure measure = [&context, &body](const QString& text) {
        return context.textWidth(text, body);
    };
    QList<ColumnTexts> columns(table.headers.size());
    for (int column = 0; column < columns.size(); ++column) {
        const bool amounts = table.numericColumns.contains(column);
        ColumnTexts& texts = columns[column];
        texts.heading = table.headers.at(column);
        texts.headingWords = piecesOf(texts.heading, false);
        QList<QStringView> rows;
        QList<QStringView> pieces;
        rows.reserve(table.rows.size());
        for (const QStringList& row : table.rows) {
            if (column < row.size()) {
                addPieces(rows, row.at(column), true);
                addPieces(pieces, row.at(column), amounts);
            }
        }
        texts.rows = WidestTexts(rows, measure).candidates();
        texts.rowPieces = WidestTexts(pieces, measure).candidates();
        if (table.total) {
            const QString cell = ReportTable::cell(*table.total, column);
            texts.total = piecesOf(cell, true);
            texts.totalPieces = piecesOf(cell, amounts);
        }
    }
    return columns;
}

qreal widest(const QStringList& texts, const PdfTextStyle& style, const PdfLayoutContext& context) {
    qreal width = 0;
    for (const QString& text : texts) {
        width = std::max(width, context.textWidth(text, style));
    }
    return width;
}

// Each column's width in this type with the cell's margins: the least, that breaks no piece,
// or the natural, that keeps every text on one line.
QList<qreal> columnWidths(const QList<ColumnTexts>& columns, const TableType& type, bool natural,
                          const PdfLayoutContext& context) {
    QList<qreal> widths;
    for (const ColumnTexts& texts : columns) {
        const qreal text = natural ? std::max({context.textWidth(texts.heading, type.head()),
                                               widest(texts.rows, type.row(), context),
                                               widest(texts.total, type.total(), context)})
                                   : std::max({widest(texts.headingWords, type.head(), context),
                                               widest(texts.rowPieces, type.row(), context),
                                               widest(texts.totalPieces, type.total(), context)});
        widths.append(text + 2 * kCellPaddingX + kSlack);
    }
    return widths;
}

qreal sum(const QList<qreal>& values) {
    return std::accumulate(values.begin(), values.end(), qreal(0));
}

// The order in which columns give way on paper too narrow for every word: typed text first,
// then the rest of the text, amounts and counts last.
enum class Yield { typedText, text, figures };

QList<Yield> yieldsOf(const ReportTable& table) {
    QList<Yield> yields;
    for (int column = 0; column < table.headers.size(); ++column) {
        yields.append(table.numericColumns.contains(column)    ? Yield::figures
                      : table.freeTextColumns.contains(column) ? Yield::typedText
                                                               : Yield::text);
    }
    return yields;
}

// The one width to which the widest of `widths` are cut so that all of them take `room`.
qreal levelFor(qreal room, QList<qreal> widths) {
    std::sort(widths.begin(), widths.end());
    qreal before = 0;
    for (qsizetype index = 0; index < widths.size(); ++index) {
        const qreal level = (room - before) / static_cast<qreal>(widths.size() - index);
        if (level <= widths.at(index)) {
            return std::max<qreal>(0, level);
        }
        before += widths.at(index);
    }
    return PdfBlock::unlimited;
}

// The last resort, on paper too narrow for every column's widest word even turned sideways in
// the smallest type: the columns whose words are widest are cut to one width, so that only
// those words break and the shorter ones (dates, challan and GR numbers) stay whole. Typed
// text gives way first while that leaves it a few characters; then the rest of the text with
// it; amounts and counts only when the text alone cannot make the room.
QList<qreal> cutToFit(qreal room, const QList<qreal>& least, const QList<Yield>& yields) {
    for (const Yield last : {Yield::typedText, Yield::text, Yield::figures}) {
        QList<qreal> giving;
        qreal kept = 0;
        for (qsizetype column = 0; column < least.size(); ++column) {
            if (yields.at(column) <= last) {
                giving.append(least.at(column));
            } else {
                kept += least.at(column);
            }
        }
        if (giving.isEmpty()) {
            continue;
        }
        const qreal level = levelFor(room - kept, giving);
        if (level < kNarrowestCut && last != Yield::figures) {
            continue;
        }
        QList<qreal> widths = least;
        for (qsizetype column = 0; column < widths.size(); ++column) {
            if (yields.at(column) <= last) {
                widths[column] = std::min(widths.at(column), level);
            }
        }
        return widths;
    }
    return least;
}

// The room among the columns: each its least width; then, from the column that needs the
// least more to the one that needs the most, each its natural width while the room lasts, so
// as many columns as can keep their texts on one line; what is left goes by the weights.
// Past the room's end the widest words give way (see cutToFit).
QList<qreal> share(qreal room, const QList<int>& weights, const QList<qreal>& least,
                   const QList<qreal>& natural, const QList<Yield>& yields) {
    if (sum(least) >= room) {
        return cutToFit(room, least, yields);
    }
    return leastShares(room, QList<double>(weights.cbegin(), weights.cend()),
                       wholeFirst(room, least, natural));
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
PdfTable emptyTable(const ReportTable& table, const QList<qreal>& widths) {
    QList<PdfWidth> columns;
    QList<Qt::Alignment> alignments;
    for (qsizetype index = 0; index < widths.size(); ++index) {
        // Rounded down a little, so the columns never add up past the page's width.
        columns.append(PdfWidth::fixed(std::floor(widths.at(index) * 1000) / 1000));
        alignments.append(table.numericColumns.contains(static_cast<int>(index))
                              ? Qt::AlignRight | Qt::AlignTop
                              : Qt::AlignLeft | Qt::AlignTop);
    }
    PdfTable grid(columns);
    grid.alignments(alignments)
        .cellPadding(QMarginsF(kCellPaddingX, kCellPaddingY, kCellPaddingX, kCellPaddingY))
        .borders(PdfTableBorders::rowRules(PdfLineStyle::solid(0.5, kRowRule)))
        .spanFullWidth(true);
    return grid;
}

PdfTableRow totalsRow(const PdfTable& grid, const ReportTable& table,
                      const PdfExportService::Layout& layout) {
    const TableType type{layout.bodySize};
    return grid.textRow(cellsOf(*table.total, layout.widths.size()), type.total())
        .fill(kHeaderFill);
}

// The rows under their headings, and the totals after them when `withTotals`: in the same
// table, so a page break leaves the totals under headings rather than alone on a page.
PdfBlockPtr rowsTable(const ReportTable& table, const PdfExportService::Layout& layout,
                      const QList<QStringList>& rows, bool withTotals) {
    const TableType type{layout.bodySize};
    PdfTable grid = emptyTable(table, layout.widths);
    grid.repeatHeader(true);
    grid.addHeaderRow(grid.textRow(table.headers, type.head()).fill(kHeaderFill));
    for (const QStringList& row : rows) {
        grid.addRow(grid.textRow(cellsOf(row, layout.widths.size()), type.row())
                        .fill(fillOf(table.toneOf(row))));
    }
    if (withTotals) {
        grid.addRow(totalsRow(grid, table, layout));
    }
    return pdfShare(std::move(grid));
}

PdfBlockPtr totalsTable(const ReportTable& table, const PdfExportService::Layout& layout) {
    PdfTable grid = emptyTable(table, layout.widths);
    grid.addRow(totalsRow(grid, table, layout));
    return pdfShare(std::move(grid));
}

PdfBlockPtr band(const ReportGroup& group, const PdfExportService::Layout& layout) {
    const TableType type{layout.bodySize};
    const auto count = group.rows.size();
    const QString rows =
        QString::number(count) + (count == 1 ? QStringLiteral(" row") : QStringLiteral(" rows"));
    PdfRow line;
    line.align(Qt::AlignVCenter)
        .add(PdfWidth::flex(1), PdfText(group.label, type.band()))
        .add(PdfWidth::natural(), PdfText(rows, type.bandCount()));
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

PdfExportService::Layout PdfExportService::layoutFor(const ReportTable& table,
                                                     const PdfPageFormat& paper) {
    const PdfPageFormat sheet(paper.width(), paper.height(), kMargins);
    QList<PdfPageFormat> pages{sheet.landscape()};
    if (!paper.isLandscape()) {
        pages.prepend(sheet.portrait());
    }
    const QList<int> weights = columnWeights(table);
    const QList<Yield> yields = yieldsOf(table);
    Layout layout{pages.constLast(), kSmallestBodySize, {}};
    PdfDocument::measure([&](const PdfLayoutContext& context) {
        const QList<ColumnTexts> texts = textsOf(table, context);
        // Upright when the columns fit, else turned sideways; else in smaller type, down to
        // the smallest, on the paper turned sideways.
        const auto fits = [&](const PdfPageFormat& page, qreal body) {
            const TableType type{body};
            const QList<qreal> least = columnWidths(texts, type, false, context);
            const qreal room = page.contentWidth() - kSlack;
            if (sum(least) > room) {
                return false;
            }
            layout = Layout{
                page, body,
                share(room, weights, least, columnWidths(texts, type, true, context), yields)};
            return true;
        };
        for (const PdfPageFormat& page : pages) {
            if (fits(page, kBodySize)) {
                return;
            }
        }
        for (qreal body = kBodySize - kShrinkStep; body >= kSmallestBodySize - kSlack;
             body -= kShrinkStep) {
            if (fits(pages.constLast(), body)) {
                return;
            }
        }
        const TableType smallest{kSmallestBodySize};
        layout.widths = share(layout.page.contentWidth() - kSlack, weights,
                              columnWidths(texts, smallest, false, context),
                              columnWidths(texts, smallest, true, context), yields);
    });
    return layout;
}

QByteArray PdfExportService::build(const ReportTable& table) const {
    return build(table, PrintPageSize(PrintPageSize::a4).pageFormat());
}

QByteArray PdfExportService::build(const ReportTable& table, const PdfPageFormat& paper) const {
    return build(table, layoutFor(table, paper));
}

QByteArray PdfExportService::build(const ReportTable& table, const Layout& layout) const {
    return document(table, layout).toPdf();
}

PdfDocument PdfExportService::document(const ReportTable& table, const PdfPageFormat& paper) const {
    return document(table, layoutFor(table, paper));
}

PdfDocument PdfExportService::document(const ReportTable& table, const Layout& layout) const {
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

    // The letterhead opens the flow rather than heads the first page, so that one made taller
    // than a page by a long typed name goes on over the next page instead of running off the
    // paper and leaving no room for the rows.
    PdfSection section(layout.page);
    section
        .header([laterPageHead](const PdfPageInfo& page) {
            return page.pageNumber == 1 ? PdfBlockPtr() : laterPageHead;
        })
        .footer(PdfSection::pageNumbers(style(8, false, kMuted), 8, Qt::AlignRight))
        .add(firstPageHead);

    if (!layout.widths.isEmpty()) {
        const QList<ReportGroup> groups = table.groups();
        for (qsizetype index = 0; index < groups.size(); ++index) {
            const ReportGroup& group = groups.at(index);
            const bool last = index == groups.size() - 1;
            const PdfBlockPtr rows =
                rowsTable(table, layout, group.rows, last && table.total.has_value());
            if (group.label.isEmpty()) {
                section.add(rows);
                continue;
            }
            // A band never stands alone at the foot of a page: it goes over with its rows.
            PdfColumn banded;
            banded.add(band(group, layout)).keepWithNext().add(rows);
            section.add(std::move(banded));
        }
        if (groups.isEmpty() && table.total) {
            section.add(totalsTable(table, layout));
        }
    }

    PdfDocument document(table.title);
    document.addSection(std::move(section));
    return document;
}

}  // namespace nivora
