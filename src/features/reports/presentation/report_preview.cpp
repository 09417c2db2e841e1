/*
 * Turns a ReportTable into what the reports page shows: a stack that switches between an empty
 * state, built anew for each empty table, and a content page holding the subtitle line, the
 * archive warnings, the grid and the totals line. setTable is the entry point. It refreshes the
 * labels and notes, measures every column with neededWidths, and builds flexible grid columns that
 * each have a floor and a whole width. It then sets the row tints, rows, groups and totals in that
 * order. The totals line gets the grid at construction so it can follow the grid's columns, and
 * tintOf and neededWidths read the current theme and fonts on each call.
 */
#include "features/reports/presentation/report_preview.h"

#include "core/theme/app_theme.h"
#include "core/utils/widest_texts.h"
#include "core/widgets/cell_run.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/grid_list_view.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/line_icon.h"
#include "core/widgets/themed_label.h"
#include "features/reports/presentation/report_totals_line.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace nivora {

namespace {

// Takes the colour by value, so the caller's constant stays as it is and only the copy's alpha
// changes.
QColor withAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

// Singular only for exactly one: 1 gives "1 row", while 0 and 5 give "0 rows" and "5 rows".
QString rowCount(qsizetype count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" row") : QStringLiteral(" rows"));
}

}  // namespace

// m_empty starts null because an empty state exists only once an empty table has been shown; the
// last step hands a default table to setTable, so the first screen is whatever setTable picks for
// it.
ReportPreview::ReportPreview(QWidget* parent)
    : QWidget(parent),
      m_stack(new QStackedWidget(this)),
      m_empty(nullptr),
      m_content(new QWidget),
      m_subtitle(new ThemedLabel(QString(), TextStyle::body, ThemeColor::text)),
      m_sources(new ThemedLabel(QString(), TextStyle::caption, ThemeColor::textSecondary)),
      m_notes(new QVBoxLayout),
      m_grid(new DataGrid<QStringList>),
      m_totals(new ReportTotalsLine(*m_grid)) {
    m_sources->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(m_subtitle, 1);
    line->addWidget(m_sources);

    m_notes->setContentsMargins(0, 0, 0, 0);
    m_notes->setSpacing(6);

    // Group headings get the same height as rows, so the bands keep the grid's rhythm.
    m_grid->setRowHeight(rowHeight);
    m_grid->setGroupHeadingHeight(rowHeight);

    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(line);
    column->addSpacing(6);
    column->addLayout(m_notes);
    // The grid takes the spare height, and the totals line sits directly under it.
    column->addWidget(m_grid, 1);
    column->addWidget(m_totals);

    // Only the content page is added here; setTable inserts the empty state at index 0 when a
    // table has no rows.
    m_stack->addWidget(m_content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    setTable(ReportTable());
}

// The null check covers the time before any empty table has been shown.
bool ReportPreview::isShowingEmpty() const {
    return m_empty != nullptr && m_stack->currentWidget() == m_empty;
}

// m_notes also holds a spacer item after the bars; its widget is null, so qobject_cast gives null
// and only InfoBars are collected.
QList<InfoBar*> ReportPreview::noteBars() const {
    QList<InfoBar*> bars;
    for (int index = 0; index < m_notes->count(); ++index) {
        if (auto* bar = qobject_cast<InfoBar*>(m_notes->itemAt(index)->widget())) {
            bars.append(bar);
        }
    }
    return bars;
}

std::optional<QColor> ReportPreview::tintOf(RowTone tone) {
    // Each call reads the theme, so the tint follows whichever theme is current at that moment.
    const bool dark = AppTheme::current().isDark();
    switch (tone) {
        case RowTone::settled:
            return dark ? withAlpha(QColor(0x22, 0xC5, 0x5E), 38)
                        : withAlpha(QColor(0x16, 0xA3, 0x4A), 34);
        case RowTone::owing:
            return dark ? withAlpha(QColor(0xF8, 0x71, 0x71), 38)
                        : withAlpha(QColor(0xDC, 0x26, 0x26), 34);
        case RowTone::partWay:
            return dark ? withAlpha(QColor(0xFB, 0xBF, 0x24), 38)
                        : withAlpha(QColor(0xD9, 0x77, 0x06), 34);
        // A plain row falls through to nothing, which leaves the row untinted.
        case RowTone::plain:
            break;
    }
    return std::nullopt;
}

void ReportPreview::setTable(const ReportTable& table) {
    // Another report starts at its first column; the same one run again stays where it was.
    const bool otherColumns = table.headers != m_table.headers;
    // Stored before the empty check, so table() also reflects an empty table.
    m_table = table;
    // This path returns early, and the grid, labels and totals keep the previous table's content,
    // hidden behind the empty state.
    if (m_table.isEmpty()) {
        // The empty state's message is fixed when it is made, so each empty table makes its own.
        if (m_empty != nullptr) {
            // The old empty state is taken out of the stack and deleted before the new one is
            // made, so the stack holds at most one.
            m_stack->removeWidget(m_empty);
            delete m_empty;
        }
        m_empty = new EmptyState(
            LineIcon::make(LineIcon::Glyph::reports, AppTheme::current().colors().textTertiary, 32),
            QStringLiteral("Nothing to report"), m_table.subtitle);
        // Inserted at index 0, in front of the content page, which stays in the stack.
        m_stack->insertWidget(0, m_empty);
        m_stack->setCurrentWidget(m_empty);
        return;
    }

    m_subtitle->setText(m_table.subtitle);
    // Sources show only when there are two or more: {"A", "B"} gives "Includes A, B", while a
    // single source leaves the label empty and hidden.
    m_sources->setText(m_table.sources.size() >= 2 ? QStringLiteral("Includes ") +
                                                         m_table.sources.join(QStringLiteral(", "))
                                                   : QString());
    m_sources->setVisible(m_table.sources.size() >= 2);
    showNotes();

    // Measured once for all columns before the loop builds them.
    const QList<int> needed = neededWidths(m_table);
    const QFontMetricsF headings(DataGridView::headerFont());
    const QFontMetricsF totals(ReportTotalsLine::totalsFont());
    QList<GridColumn<QStringList>> columns;
    for (int index = 0; index < m_table.headers.size(); ++index) {
        // The index is captured by value, so each column's function reads its own cell.
        auto cell = [index](const QStringList& row) {
            return GridCell::text(ReportTable::cell(row, index));
        };
        // Amounts whole whatever their length; a text past the cap is cut there.
        const bool amounts = m_table.numericColumns.contains(index);
        // For example, a text column needing 410 is held to whole = 320 (widestTextColumn), one
        // needing 150 keeps 150, and an amount column needing 410 keeps 410.
        const int whole = amounts ? needed.at(index) : qMin(widestTextColumn, needed.at(index));
        // Typed text gives way first, down to its heading and its total (a count) whole; the
        // grid gives it its whole width where the room allows, the column nearest whole first.
        int least = whole;
        // For free text, the floor is the wider of the heading and the total, rounded up, plus
        // padding on both sides, but never above whole; a heading of 60.3 gives 61 + 2 *
        // cellPadding.
        if (!amounts && m_table.freeTextColumns.contains(index)) {
            const qreal kept = qMax(headings.horizontalAdvance(m_table.headers.at(index)),
                                    totals.horizontalAdvance(ReportTable::cell(
                                        m_table.total.value_or(QStringList()), index)));
            least = qMin(whole, static_cast<int>(std::ceil(kept)) + 2 * DataGridView::cellPadding);
        }
        // Shares in proportion to what each column needs whole, so that on a page with room for
        // every column each is given at least that.
        columns.append(GridColumn<QStringList>::flexible(m_table.headers.at(index),
                                                         (amounts ? 1 : 2) * whole, cell, amounts)
                           .atLeast(least)
                           .wholeAt(whole));
    }
    m_grid->setColumns(columns);
    // The sideways scroll returns to 0 only when the headings differ from the last table's.
    if (otherColumns) {
        m_grid->listView()->horizontalScrollBar()->setValue(0);
    }
    if (m_table.toneColumn) {
        // The colour function holds its own copy of the table, so toneOf keeps reading the table
        // these rows came from after m_table is replaced.
        const ReportTable tones = m_table;
        m_grid->setRowColor([tones](const QStringList& row) { return tintOf(tones.toneOf(row)); });
    } else {
        // An empty function drops the tint that an earlier toned table set.
        m_grid->setRowColor({});
    }
    m_grid->setRows(m_table.rows);
    if (m_table.groupColumn) {
        QList<GridGroup<QStringList>> groups;
        // Each band carries a caption with its row count, so a group of 3 rows shows "3 rows".
        for (const ReportGroup& group : m_table.groups()) {
            groups.append({group.label, group.rows,
                           GridCell::text(rowCount(group.rows.size()), TextStyle::caption,
                                          ThemeColor::textSecondary)});
        }
        m_grid->setGroups(groups);
    } else {
        // nullopt clears the banding that an earlier grouped table set.
        m_grid->setGroups(std::nullopt);
    }
    // With no total, the line gets an empty list and is hidden.
    m_totals->setTotals(m_table.total.value_or(QStringList()));
    m_totals->setVisible(m_table.total.has_value());
    m_stack->setCurrentWidget(m_content);
}

// Each width is the widest of the heading (header font), the total (totals font) and every cell
// (cell font), rounded up, plus cellPadding on both sides; a widest of 87.2 gives 88 + 2 *
// cellPadding.
QList<int> ReportPreview::neededWidths(const ReportTable& table) {
    const QFontMetricsF header(DataGridView::headerFont());
    const QFontMetricsF total(ReportTotalsLine::totalsFont());
    // The cell font is taken from a plain text run in the current theme, the font the grid paints
    // cells in.
    const QFontMetricsF cells(CellRun::text(QString()).font(AppTheme::current()));
    const WidestTexts::Measure measure = [&cells](const QString& text) {
        return cells.horizontalAdvance(text);
    };
    QList<int> widths;
    widths.reserve(table.headers.size());
    for (int column = 0; column < table.headers.size(); ++column) {
        qreal widest = header.horizontalAdvance(table.headers.at(column));
        if (table.total) {
            widest = qMax(widest, total.horizontalAdvance(ReportTable::cell(*table.total, column)));
        }
        QList<QStringView> texts;
        texts.reserve(table.rows.size());
        for (const QStringList& row : table.rows) {
            // Rows shorter than the headings add nothing to this column's measure.
            if (column < row.size()) {
                texts.append(row.at(column));
            }
        }
        // WidestTexts finds the widest of the gathered cell texts with the cell-font measure, and
        // that is compared with the heading and total.
        widest = qMax(widest, WidestTexts(texts, measure).widest());
        widths.append(static_cast<int>(std::ceil(widest)) + 2 * DataGridView::cellPadding);
    }
    return widths;
}

void ReportPreview::showNotes() {
    // takeAt(0) is repeated until the layout is empty; the spacer item has no widget, so only the
    // item itself is deleted.
    while (QLayoutItem* item = m_notes->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& note : m_table.notes) {
        // Each note gets its own warning bar, all under the same title.
        auto* bar = new InfoBar(InfoBarSeverity::warning, QStringLiteral("Archive not read"), note);
        m_notes->addWidget(bar);
    }
    // The gap below the bars is added only when at least one bar exists, so a table without notes
    // has no extra space.
    if (!m_table.notes.isEmpty()) {
        m_notes->addSpacing(6);
    }
}

}  // namespace nivora
