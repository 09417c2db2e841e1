#pragma once

#include "core/widgets/data_grid.h"
#include "features/families/domain/family_summary.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

namespace nivora {

class EmptyState;
class FamilyProviders;
class InfoBar;
class SearchBox;
class ThemedLabel;

// The left pane of the Families page: the search box, the count of families listed, the
// error bar of a list that could not be loaded, and the grid of families with what each owes
// and a "Review" mark where its sibling discounts need review. Typing sets the family search;
// choosing a row selects that family; the button of an empty list asks the page to find
// families. The page hands it what to show.
class FamilyListPane : public QWidget {
    Q_OBJECT

public:
    explicit FamilyListPane(FamilyProviders& families, QWidget* parent = nullptr);

    // The rows in list order, the families marked for review, the selected family and the
    // sentence of a failed load (nothing when the list loaded).
    void showList(const QList<FamilySummary>& rows, const QSet<qint64>& reviewIds,
                  std::optional<qint64> selectedId, const std::optional<QString>& error);

    SearchBox* searchBox() const { return m_search; }
    ThemedLabel* countLine() const { return m_count; }
    InfoBar* errorBar() const { return m_error; }
    DataGrid<FamilySummary>* grid() const { return m_grid; }
    // The empty state shown now, or null while there are rows.
    EmptyState* shownEmptyState() const;

    static constexpr int width = 420;
    static constexpr int rowHeight = 40;

Q_SIGNALS:
    // "Find families" was pressed on the empty list.
    void findRequested();

private:
    QWidget* buildEmptyStates();

    FamilyProviders& m_families;
    QSet<qint64> m_reviewIds;
    std::optional<qint64> m_selectedId;

    SearchBox* m_search;
    ThemedLabel* m_count;
    InfoBar* m_error;
    DataGrid<FamilySummary>* m_grid;
    EmptyState* m_noFamilies = nullptr;
    EmptyState* m_noMatch = nullptr;
};

}  // namespace nivora
