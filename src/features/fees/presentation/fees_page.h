#pragma once

#include "core/widgets/data_grid.h"
#include "core/widgets/provider_page.h"
#include "features/fees/data/fees_page_model.h"
#include "features/fees/domain/challan_row.h"

#include <QIcon>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace nivora {

class AppScope;
class ChallanViewSwitcher;
class EmptyState;
class InfoBar;
class KpiTile;
class LinkButton;
class ThemedLabel;

// The body of the "Fee Challans" page, where the fee office works: "Generate challans" in the
// header, three totals over the challans listed, the filters by search, class, status, month
// and year, and the challans in one list or grouped by billed month, each row offering its
// charges, its printed challan and, while something is owed, "Take payment". It keeps nothing
// of its own: the filters, the view and the list live in the fee providers, so the page comes
// back as it was left and every fee write redraws it. Previews open over it, in the routes of
// the FeesScreen it stands in.
class FeesPage : public ProviderPage {
    Q_OBJECT

public:
    explicit FeesPage(AppScope& scope, QWidget* parent = nullptr);

    void reload() override;

    const FeesPageModel& model() const { return m_model; }
    DataGrid<ChallanRow>* grid() const { return m_grid; }
    QPushButton* generateButton() const { return m_generate; }
    // "3 challans generated", after the header's command.
    InfoBar* generatedBar() const { return m_generated; }
    // "Could not load challans".
    InfoBar* loadErrorBar() const { return m_loadError; }
    const QList<KpiTile*>& tiles() const { return m_tiles; }
    QLineEdit* searchBox() const { return m_search; }
    QComboBox* classBox() const { return m_class; }
    QComboBox* statusBox() const { return m_status; }
    QComboBox* monthBox() const { return m_month; }
    QComboBox* yearBox() const { return m_year; }
    ThemedLabel* countLabel() const { return m_count; }
    LinkButton* clearLink() const { return m_clear; }
    ChallanViewSwitcher* viewSwitcher() const { return m_switcher; }
    // The empty state shown now, or null while challans are listed.
    EmptyState* shownEmptyState() const;

    static constexpr int rowHeight = 52;
    static constexpr int headingHeight = 34;

private:
    QWidget* buildFilterBar();
    QWidget* buildEmptyStates();
    QList<GridColumn<ChallanRow>> columns();
    QList<CellRun> rowActions(const ChallanRow& row);
    GridCell monthTotals(const FeesPageModel::MonthGroup& group) const;
    void syncFilters();
    void showRows();
    void generate(bool announce);
    void takePayment(const ChallanRow& row);

    AppScope& m_scope;
    FeesPageModel m_model;
    // One icon of each kind for every row, so the grid tints each once.
    QIcon m_chargesIcon;
    QIcon m_printIcon;

    QPushButton* m_generate;
    QWidget* m_generatedRow;
    InfoBar* m_generated;
    QList<KpiTile*> m_tiles;
    QLineEdit* m_search = nullptr;
    QComboBox* m_class = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_month = nullptr;
    QComboBox* m_year = nullptr;
    ThemedLabel* m_count = nullptr;
    LinkButton* m_clear = nullptr;
    ChallanViewSwitcher* m_switcher = nullptr;
    InfoBar* m_loadError;
    DataGrid<ChallanRow>* m_grid;
    EmptyState* m_emptyFiltered = nullptr;
    EmptyState* m_emptyUnfiltered = nullptr;
    // What the class and year boxes list now, so they are refilled only when it changes.
    QList<FeesPageModel::ClassChoice> m_classChoices;
    QList<int> m_yearChoices;
};

}  // namespace nivora
