/*
 * The left pane of the Families page, built once and then fed by the page. The constructor wires
 * the search box to the family search provider and row taps to the selected-family provider, so
 * the pane only writes those providers and never changes its own rows. The page passes rows,
 * review ids, the selection and any load error to showList, which stores the ids and selection
 * that the grid's cell and selection lambdas read when they draw. It also chooses which of the two
 * empty states shows. buildEmptyStates must run before showList, because it creates both empty
 * states that showList toggles.
 */
#include "features/families/presentation/family_list_pane.h"

#include "core/widgets/empty_state.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/search_box.h"
#include "core/widgets/themed_label.h"
#include "features/families/data/family_providers.h"
#include "features/families/domain/family_list_texts.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace nivora {

FamilyListPane::FamilyListPane(FamilyProviders& families, QWidget* parent)
    : QWidget(parent),
      m_families(families),
      m_search(new SearchBox(QStringLiteral("Search family, guardian, phone or child"))),
      m_count(new ThemedLabel({}, TextStyle::caption, ThemeColor::textSecondary)),
      m_error(new InfoBar(InfoBarSeverity::error, QStringLiteral("Could not load families"))),
      m_grid(new DataGrid<FamilySummary>) {
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_search->setObjectName(QStringLiteral("familySearch"));
    // The search outlives the page: coming back shows what the list is searched for.
    m_search->setText(families.familySearchProvider.read());
    // textEdited fires only on the user's own typing, so each keystroke sets the provider and the
    // page answers with a fresh showList.
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_families.familySearchProvider.set(text); });
    column->addWidget(m_search);

    m_count->setObjectName(QStringLiteral("familyCount"));
    column->addWidget(m_count);
    m_error->setObjectName(QStringLiteral("familyLoadError"));
    m_error->setLongLayout(true);
    m_error->hide();
    column->addWidget(m_error);

    using Column = GridColumn<FamilySummary>;
    m_grid->setObjectName(QStringLiteral("families"));
    m_grid->setColumns({
        Column::flexible(QStringLiteral("Family"), 3,
                         [this](const FamilySummary& row) {
                             QList<CellRun> first{CellRun::text(row.family.name)};
                             // Read from m_reviewIds as the cell is drawn, so the pill follows the
                             // set the latest showList stored. A family without an id is looked up
                             // as 0.
                             if (m_reviewIds.contains(row.family.id.value_or(0))) {
                                 first.append(CellRun::gap(6));
                                 first.append(
                                     CellRun::pill(QStringLiteral("Review"), PillTone::caution));
                             }
                             return GridCell::twoLines(first, FamilyListTexts::caption(row));
                         }),
        Column::fixed(
            QStringLiteral("Owes"), 110,
            [](const FamilySummary& row) { return GridCell(CellRun::money(row.outstanding)); },
            true),
    });
    m_grid->setRowHeight(rowHeight);
    // An empty m_selectedId highlights no row. A row whose family has no id compares unequal to
    // any selected id, so it is never highlighted.
    m_grid->setIsSelected(
        [this](const FamilySummary& row) { return m_selectedId && row.family.id == m_selectedId; });
    // Only the provider is set here. The highlight moves when the page calls showList again with
    // the new selection.
    m_grid->setOnTap([this](const FamilySummary& row) {
        m_families.selectedFamilyIdProvider.set(row.family.id);
    });
    // Creates m_noFamilies and m_noMatch, which showList and shownEmptyState dereference. This
    // call must therefore stay in the constructor.
    m_grid->setEmpty(buildEmptyStates());
    column->addWidget(m_grid, 1);
    // Takes the height an empty grid leaves, so the search stays at the top.
    column->addStretch(0);
}

// Both empty states share one block under the grid. showList keeps exactly one of them visible,
// according to whether a search is active.
QWidget* FamilyListPane::buildEmptyStates() {
    const QIcon icon = GlyphPainter::icon(GlyphPainter::Glyph::people);
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 24, 0, 0);
    m_noFamilies = new EmptyState(
        icon, QStringLiteral("No families yet"),
        QStringLiteral("Link brothers and sisters to see what each household owes. Find families "
                       "groups the students already on the roll who share a CNIC or phone."));
    m_noFamilies->setObjectName(QStringLiteral("noFamilies"));
    auto* find = new QPushButton(QStringLiteral("Find families"));
    find->setObjectName(QStringLiteral("findFirstFamilies"));
    find->setProperty("accent", true);
    // Forwards the click as the pane's own signal, so the page decides how families are found.
    connect(find, &QPushButton::clicked, this, &FamilyListPane::findRequested);
    m_noFamilies->setAction(find);
    column->addWidget(m_noFamilies);
    m_noMatch = new EmptyState(icon, QStringLiteral("No family matches that"),
                               QStringLiteral("Try a child's name or a phone number."));
    m_noMatch->setObjectName(QStringLiteral("noFamilyMatch"));
    column->addWidget(m_noMatch);
    // Keeps the shown empty state near the top of the block instead of centred in the grid's
    // height.
    column->addStretch(1);
    return block;
}

// The review ids and selection are stored before setRows, so the grid draws the new rows with the
// matching pill and highlight. The error bar is hidden again when a later load succeeds.
void FamilyListPane::showList(const QList<FamilySummary>& rows, const QSet<qint64>& reviewIds,
                              std::optional<qint64> selectedId,
                              const std::optional<QString>& error) {
    m_reviewIds = reviewIds;
    m_selectedId = selectedId;
    m_count->setText(FamilyListTexts::count(rows.size()));
    m_error->setVisible(error.has_value());
    if (error) {
        m_error->setText(*error);
    }
    // The search is read from the provider, not from the box, and trimmed. For example, "  "
    // counts as no search, so an empty list shows "No families yet" rather than "No family matches
    // that".
    const bool searching = !m_families.familySearchProvider.read().trimmed().isEmpty();
    m_noFamilies->setVisible(!searching);
    m_noMatch->setVisible(searching);
    // Last, so everything the cell lambdas read is already current.
    m_grid->setRows(rows);
}

// Returns null while the grid has rows. Otherwise it returns whichever empty state showList left
// visible.
EmptyState* FamilyListPane::shownEmptyState() const {
    if (!m_grid->isShowingEmpty()) {
        return nullptr;
    }
    // isVisibleTo judges against the grid, so the answer holds even while the pane itself is off
    // screen.
    return m_noMatch->isVisibleTo(m_grid) ? m_noMatch : m_noFamilies;
}

}  // namespace nivora
