#pragma once

#include "core/utils/report_table.h"
#include "core/widgets/data_grid.h"

#include <QPointer>
#include <QWidget>

class QStackedWidget;
class QVBoxLayout;

namespace nivora {

class EmptyState;
class InfoBar;
class ReportTotalsLine;
class ThemedLabel;

// A report's table as the reports page shows it. A table without rows is an empty state,
// "Nothing to report" with the table's subtitle (so a report that needs an input says what to
// choose). Otherwise: the subtitle, with the sources read at the right when an archive was
// among them; a warning for each archive that could not be read; the grid, one column per
// heading, in bands with their row counts when the report is grouped and tinted by each row's
// tone; and the totals under their columns. The rows do not respond to clicks.
//
// Each column is at least as wide as its heading, its cells and its total need, so challan
// numbers, names, stamps and amounts show whole (a text column up to widestTextColumn, where a
// longer reason or reference is cut with an ellipsis); width to spare goes to the text columns
// two shares to the amounts' one, as before. Columns that need more than the page has scroll
// sideways with their headings and totals.
class ReportPreview : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 34;
    static constexpr int widestTextColumn = 320;

    explicit ReportPreview(QWidget* parent = nullptr);

    void setTable(const ReportTable& table);
    const ReportTable& table() const { return m_table; }

    bool isShowingEmpty() const;
    EmptyState* emptyState() const { return m_empty; }
    DataGrid<QStringList>* grid() const { return m_grid; }
    ThemedLabel* subtitleLabel() const { return m_subtitle; }
    ThemedLabel* sourcesLabel() const { return m_sources; }
    ReportTotalsLine* totalsLine() const { return m_totals; }
    QList<InfoBar*> noteBars() const;

    // The tint of a row of this tone in the theme in use; nothing for a plain row.
    static std::optional<QColor> tintOf(RowTone tone);
    // The width each column needs to show its heading, every cell and its total whole, with
    // the cells' padding, in the fonts the grid and the totals line paint them in.
    static QList<int> neededWidths(const ReportTable& table);

private:
    void showNotes();

    ReportTable m_table;
    QStackedWidget* m_stack;
    EmptyState* m_empty;
    QWidget* m_content;
    ThemedLabel* m_subtitle;
    ThemedLabel* m_sources;
    QVBoxLayout* m_notes;
    DataGrid<QStringList>* m_grid;
    ReportTotalsLine* m_totals;
};

}  // namespace nivora
