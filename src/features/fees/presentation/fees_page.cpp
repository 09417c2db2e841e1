/*
 * The page header holds a "Generate challans" button. Below it come a success bar that can be
 * dismissed, three totals tiles, the filter bar, a load-error bar and the challan grid. The page
 * follows five providers; reload loads the model, sets every filter control from the model's
 * filters, then shows the rows, the totals and, when nothing is listed, one of two empty states.
 * The filter controls never change the list themselves: each writes only to
 * challanFiltersProvider, and syncFilters later brings the controls back in line with the filters
 * in force. Generating and taking payment open modal dialogs and act on their result only if the
 * page still exists and is visible.
 */
#include "features/fees/presentation/fees_page.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/fmt.h"
#include "core/theme/app_theme.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/link_button.h"
#include "core/widgets/painted_icon.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/presentation/challan_view_switcher.h"
#include "features/fees/presentation/generate_dialog.h"
#include "features/fees/presentation/payment_dialog.h"
#include "features/fees/presentation/payment_recorded_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace nivora {

namespace {

// Pixel widths of the filter controls; filterRowHeight is shared by the boxes, the search box and
// the right-hand group so the whole row lines up.
constexpr int searchWidth = 260;
constexpr int classWidth = 170;
constexpr int statusWidth = 150;
constexpr int monthWidth = 150;
constexpr int yearWidth = 120;
constexpr int filterRowHeight = 32;

// Item 0 carries no data: chosenValue reads it as no filter, and selectValue picks it for an empty
// filter. The placeholder has the same text, so a box left at index -1 looks the same as one on
// item 0.
QComboBox* filterBox(const QString& name, const QString& noneLabel, int width, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setFixedSize(width, filterRowHeight);
    box->setPlaceholderText(noneLabel);
    box->addItem(noneLabel);
    return box;
}

// Shows the item whose value is `value`, or the placeholder when no item has it.
void selectValue(QComboBox* box, const QVariant& value) {
    // Blocked so that lining the box up with the filter emits nothing to anyone listening on the
    // box.
    const QSignalBlocker blocker(box);
    // For example, a class filter whose id is no longer in the list makes findData return -1, and
    // the box shows its "All classes" placeholder.
    box->setCurrentIndex(value.isValid() ? box->findData(value) : 0);
}

// Replaces every item after the first ("All ...") with `items`, in one go: a school has
// hundreds of classes, and a box told of each one by one would lay itself out for each.
void refill(QComboBox* box, const QList<std::pair<QString, QVariant>>& items) {
    // Parented to the box, so the box owns it; item 0 copies the old first text without data, so
    // it still means "no filter".
    auto* model = new QStandardItemModel(box);
    model->appendRow(new QStandardItem(box->itemText(0)));
    for (const auto& [text, value] : items) {
        auto* item = new QStandardItem(text);
        // Qt::UserRole is the role QComboBox::itemData reads by default, so chosenValue and
        // findData see these values.
        item->setData(value, Qt::UserRole);
        model->appendRow(item);
    }
    // Swapping the model resets the current index; the blocker keeps that change from reaching
    // listeners, and the caller selects the right item afterwards.
    const QSignalBlocker blocker(box);
    // The box deletes the model it had, which it owned.
    box->setModel(model);
}

// An empty optional becomes an invalid QVariant, which selectValue turns into item 0.
template <typename T>
QVariant valueOf(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

// The value of the item chosen, nothing for the first ("All ...") item.
template <typename T>
std::optional<T> chosenValue(const QComboBox* box, int index) {
    // For example, index 3 of the month box holds 3, which gives the optional 3; index 0 holds
    // nothing, which gives nullopt.
    const QVariant value = box->itemData(index);
    return value.isValid() ? std::optional<T>(value.value<T>()) : std::nullopt;
}

}  // namespace

FeesPage::FeesPage(AppScope& scope, QWidget* parent)
    : ProviderPage(QStringLiteral("Fee Challans"), parent),
      m_scope(scope),
      m_model(scope.core(), scope.fees()),
      m_chargesIcon(GlyphPainter::icon(GlyphPainter::Glyph::pencil)),
      m_printIcon(GlyphPainter::icon(GlyphPainter::Glyph::printer)),
      // Every widget is made on its parent: under the program's style sheet, a widget moved
      // to another parent is styled all over again.
      m_generate(new QPushButton(QStringLiteral("Generate challans"), this)),
      m_generatedRow(new QWidget(this)),
      m_generated(new InfoBar(InfoBarSeverity::success, QString(), QString(), m_generatedRow)),
      m_loadError(
          new InfoBar(InfoBarSeverity::error, QStringLiteral("Could not load challans"), {}, this)),
      m_grid(new DataGrid<ChallanRow>(this)) {
    // The header button passes true so that the number generated is announced in the success bar;
    // the empty-state button passes false.
    m_generate->setObjectName(QStringLiteral("generateChallans"));
    m_generate->setIcon(GlyphPainter::themedIcon(GlyphPainter::Glyph::plus));
    connect(m_generate, &QPushButton::clicked, this, [this] { generate(true); });
    addToHeader(m_generate);

    // The bar and the gap under it come and go together.
    auto* generatedColumn = new QVBoxLayout(m_generatedRow);
    // The bottom margin of 12 is the gap under the bar, hidden together with it.
    generatedColumn->setContentsMargins(0, 0, 0, 12);
    generatedColumn->addWidget(m_generated);
    m_generated->setClosable(true);
    m_generatedRow->hide();
    // Closing the bar hides the whole row, so the gap goes too.
    connect(m_generated, &InfoBar::closed, m_generatedRow, &QWidget::hide);
    column()->addWidget(m_generatedRow);

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    // The order matters: showRows writes billed, collected and outstanding into m_tiles by index
    // 0, 1 and 2.
    const QList<std::tuple<QString, GlyphPainter::Glyph, QString>> figures = {
        {QStringLiteral("Billed"), GlyphPainter::Glyph::document,
         QStringLiteral("across the challans shown")},
        {QStringLiteral("Collected"), GlyphPainter::Glyph::wallet,
         QStringLiteral("received so far")},
        {QStringLiteral("Outstanding"), GlyphPainter::Glyph::warning,
         QStringLiteral("still to collect")},
    };
    for (const auto& [label, glyph, caption] : figures) {
        auto* tile = new KpiTile(label, QString(), this);
        tile->setIcon(GlyphPainter::icon(glyph));
        tile->setCaption(caption);
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tiles->addWidget(tile, 1);
        m_tiles.append(tile);
    }
    column()->addLayout(tiles);
    column()->addSpacing(16);
    column()->addWidget(buildFilterBar());
    column()->addSpacing(12);

    m_loadError->setObjectName(QStringLiteral("loadError"));
    m_loadError->hide();
    column()->addWidget(m_loadError);

    m_grid->setObjectName(QStringLiteral("challanGrid"));
    m_grid->setColumns(columns());
    m_grid->setRowHeight(rowHeight);
    m_grid->setGroupHeadingHeight(headingHeight);
    // The student's name keeps this much: the columns give way first, and only a window
    // narrower than the first size scrolls sideways.
    m_grid->setMinimumFlexWidth(180);
    column()->addWidget(m_grid, 1);
    // Takes the height an empty grid leaves, so the page stays at the top.
    column()->addStretch(0);

    // These five providers are the ones the page is registered to follow.
    FeeProviders& fees = scope.fees();
    follow(fees.challanListProvider);
    follow(fees.challanFiltersProvider);
    follow(fees.challanViewProvider);
    follow(fees.billedYearsProvider);
    follow(scope.core().classListProvider);
}

// Every control here writes to challanFiltersProvider or challanViewProvider and never sets its
// own displayed value; syncFilters does that.
QWidget* FeesPage::buildFilterBar() {
    FeeProviders& fees = m_scope.fees();
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto* controls = new QWidget(bar);
    auto* flow = new FlowLayout(controls, 8, 8);
    m_search = new QLineEdit(controls);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setPlaceholderText(QStringLiteral("Search student, GR No or challan no"));
    // Never so narrow that the icon cuts the placeholder short.
    const int placeholderWidth =
        m_search->fontMetrics().horizontalAdvance(m_search->placeholderText()) + 64;
    m_search->setFixedSize(qMax(searchWidth, placeholderWidth), filterRowHeight);
    // Painted when shown, so it takes the secondary colour of the theme in use.
    m_search->addAction(PaintedIcon::make([](QPainter& painter, const QRectF& box, QIcon::Mode) {
                            GlyphPainter::paint(painter, GlyphPainter::Glyph::search, box,
                                                AppTheme::current().colors().textSecondary);
                        }),
                        QLineEdit::LeadingPosition);
    // textEdited, so the setText in syncFilters does not send the same search back to the
    // provider.
    connect(m_search, &QLineEdit::textEdited, this,
            [&fees](const QString& text) { fees.challanFiltersProvider.setSearch(text); });
    flow->addWidget(m_search);

    m_class = filterBox(QStringLiteral("classFilter"), QStringLiteral("All classes"), classWidth,
                        controls);
    // activated fires only on a user pick, so the setCurrentIndex in selectValue never triggers
    // this handler.
    connect(m_class, &QComboBox::activated, this, [this, &fees](int index) {
        fees.challanFiltersProvider.setClass(chosenValue<qint64>(m_class, index));
    });
    flow->addWidget(m_class);

    m_status = filterBox(QStringLiteral("statusFilter"), QStringLiteral("Any status"), statusWidth,
                         controls);
    for (const ChallanStatus::Value status : ChallanStatus::all()) {
        // Statuses are stored as ints, and the handler below casts them back to
        // ChallanStatus::Value.
        m_status->addItem(ChallanStatus(status).label(), static_cast<int>(status));
    }
    connect(m_status, &QComboBox::activated, this, [this, &fees](int index) {
        const std::optional<int> status = chosenValue<int>(m_status, index);
        fees.challanFiltersProvider.setStatus(
            status ? std::optional<ChallanStatus>(static_cast<ChallanStatus::Value>(*status))
                   : std::nullopt);
    });
    flow->addWidget(m_status);

    m_month = filterBox(QStringLiteral("monthFilter"), QStringLiteral("All months"), monthWidth,
                        controls);
    // Each month is stored as its number from 1 to 12, the same value periodMonth is compared with
    // in syncFilters.
    for (int month = 1; month <= 12; ++month) {
        m_month->addItem(Fmt::monthName(month), month);
    }
    connect(m_month, &QComboBox::activated, this, [this, &fees](int index) {
        fees.challanFiltersProvider.setMonth(chosenValue<int>(m_month, index));
    });
    flow->addWidget(m_month);

    // Only the "All years" item exists at first; syncFilters fills in the years from the model.
    m_year =
        filterBox(QStringLiteral("yearFilter"), QStringLiteral("All years"), yearWidth, controls);
    connect(m_year, &QComboBox::activated, this, [this, &fees](int index) {
        fees.challanFiltersProvider.setYear(chosenValue<int>(m_year, index));
    });
    flow->addWidget(m_year);
    row->addWidget(controls, 1);

    auto* right = new QWidget(bar);
    right->setFixedHeight(filterRowHeight);
    auto* rightRow = new QHBoxLayout(right);
    rightRow->setContentsMargins(0, 0, 0, 0);
    rightRow->setSpacing(12);
    m_count = new ThemedLabel({}, TextStyle::caption, ThemeColor::textSecondary, right);
    m_count->setObjectName(QStringLiteral("count"));
    rightRow->addWidget(m_count);
    m_clear = new LinkButton(QStringLiteral("Clear"), right);
    m_clear->setObjectName(QStringLiteral("clearFilters"));
    connect(m_clear, &QAbstractButton::clicked, this,
            [&fees] { fees.challanFiltersProvider.clear(); });
    rightRow->addWidget(m_clear);
    // The provider is set only when the view differs, so choosing the view already in force writes
    // nothing.
    m_switcher = new ChallanViewSwitcher(
        [&fees](ChallanView view) {
            if (fees.challanViewProvider.read() != view) {
                fees.challanViewProvider.set(view);
            }
        },
        right);
    rightRow->addWidget(m_switcher);
    row->addWidget(right, 0, Qt::AlignTop);
    return bar;
}

QWidget* FeesPage::buildEmptyStates() {
    // Made the first time the list is empty. Both states live in one block and are shown in
    // turn, never rebuilt: the "Clear filters" button that switches them must outlive its own
    // click.
    const QIcon icon = GlyphPainter::icon(GlyphPainter::Glyph::document);
    // Parented to the grid; once built, m_emptyFiltered being non-null marks that the block
    // exists.
    auto* block = new QWidget(m_grid);
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);

    m_emptyFiltered = new EmptyState(icon, QStringLiteral("No challans match these filters"),
                                     QStringLiteral("Try a different class, status or month."));
    auto* clear = new QPushButton(QStringLiteral("Clear filters"));
    clear->setObjectName(QStringLiteral("clearFiltersButton"));
    connect(clear, &QPushButton::clicked, this,
            [this] { m_scope.fees().challanFiltersProvider.clear(); });
    m_emptyFiltered->setAction(clear);
    stack->addWidget(m_emptyFiltered);

    m_emptyUnfiltered = new EmptyState(
        icon, QStringLiteral("No challans yet"),
        QStringLiteral("Generate a month of challans to start billing. Students, classes and fee "
                       "amounts must be set up first."));
    auto* generateFirst = new QPushButton(QStringLiteral("Generate challans"));
    generateFirst->setObjectName(QStringLiteral("generateFirst"));
    generateFirst->setProperty("accent", true);
    connect(generateFirst, &QPushButton::clicked, this, [this] { generate(false); });
    m_emptyUnfiltered->setAction(generateFirst);
    stack->addWidget(m_emptyUnfiltered);
    return block;
}

// The order matters: syncFilters and showRows both read what m_model.load has just produced.
void FeesPage::reload() {
    m_model.load();
    syncFilters();
    showRows();
}

void FeesPage::syncFilters() {
    const ChallanFilters& filters = m_model.filters();
    // The box always shows the filter's text: after "Clear", and on a page built again while
    // an earlier search is still in force.
    if (m_search->text() != filters.search()) {
        m_search->setText(filters.search());
    }

    const QList<FeesPageModel::ClassChoice> classes = m_model.classChoices();
    // refill replaces the whole item model, so it runs only when the choices really changed; the
    // selection is reset every time.
    if (classes != m_classChoices) {
        m_classChoices = classes;
        QList<std::pair<QString, QVariant>> items;
        for (const FeesPageModel::ClassChoice& choice : classes) {
            items.append({choice.label, choice.id});
        }
        refill(m_class, items);
    }
    selectValue(m_class, valueOf(filters.classId()));

    selectValue(m_status,
                filters.status() ? QVariant(static_cast<int>(*filters.status())) : QVariant());
    selectValue(m_month, valueOf(filters.periodMonth()));

    const QList<int> years = m_model.yearChoices();
    if (years != m_yearChoices) {
        m_yearChoices = years;
        QList<std::pair<QString, QVariant>> items;
        for (const int year : years) {
            items.append({QString::number(year), year});
        }
        refill(m_year, items);
    }
    selectValue(m_year, valueOf(filters.periodYear()));

    // "Clear" is shown only while some filter is in force.
    m_clear->setVisible(filters.isFiltered());
    m_switcher->setView(m_model.view());
}

void FeesPage::showRows() {
    const QList<ChallanRow>& rows = m_model.rows();
    // The totals come from the rows shown, so the tiles follow the filters, as their captions say.
    const FeesPageModel::Totals totals = FeesPageModel::totalsOf(rows);
    m_tiles.at(0)->setValue(totals.billed.format());
    m_tiles.at(1)->setValue(totals.collected.format());
    m_tiles.at(2)->setValue(totals.outstanding.format());
    m_count->setText(FeesPageModel::countText(rows.size()));

    // Any load error appears above the grid; the rows, totals and count are still refreshed.
    if (const std::optional<QString>& error = m_model.loadError(); error) {
        m_loadError->setText(*error);
        m_loadError->show();
    } else {
        m_loadError->hide();
    }

    // Stays empty for the flat view; for the by-month view each month becomes a heading with its
    // rows and a trailing totals cell.
    std::optional<QList<GridGroup<ChallanRow>>> groups;
    if (m_model.view() == ChallanView::byMonth) {
        groups.emplace();
        for (FeesPageModel::MonthGroup& group : FeesPageModel::monthGroups(rows)) {
            // The totals are worked out before group.rows is moved into the grid group on the next
            // line.
            GridCell trailing = monthTotals(group);
            groups->append({group.label(), std::move(group.rows), std::move(trailing)});
        }
    }
    // The empty states are built the first time the list is empty and kept after that; a page that
    // never has an empty list never builds them.
    if (rows.isEmpty() && m_emptyFiltered == nullptr) {
        m_grid->setEmpty(buildEmptyStates());
    }
    m_grid->setRows(rows, std::move(groups));
    // The block's two states are switched on every show, so the right one is visible by the time
    // the grid falls back to it.
    if (m_emptyFiltered != nullptr) {
        const bool filtered = m_model.filters().isFiltered();
        m_emptyFiltered->setVisible(filtered);
        m_emptyUnfiltered->setVisible(!filtered);
    }
}

// isVisibleTo(m_grid) checks visibility only up to the grid, so the answer holds even when the
// page itself is hidden.
EmptyState* FeesPage::shownEmptyState() const {
    if (!m_grid->isShowingEmpty() || m_emptyFiltered == nullptr) {
        return nullptr;
    }
    return m_emptyFiltered->isVisibleTo(m_grid) ? m_emptyFiltered : m_emptyUnfiltered;
}

void FeesPage::generate(bool announce) {
    // The dialog is modal and the page may be destroyed while it runs; the QPointer shows whether
    // it still exists afterwards.
    const QPointer<FeesPage> page(this);
    const std::optional<int> count = showGenerateDialog(this, m_scope);
    // Nothing is announced when the dialog was cancelled, when the call came from the empty state,
    // or when the page is gone or hidden.
    if (!count || !announce || !page || !isVisible()) {
        return;
    }
    m_generated->show(InfoBarSeverity::success, FeesPageModel::generatedText(*count), QString());
    m_generatedRow->show();
}

void FeesPage::takePayment(const ChallanRow& row) {
    // The dialog covers everything the student owes, on every challan; it refreshes the fee
    // providers itself, which reloads the list, the totals and the years.
    const QPointer<FeesPage> page(this);
    const std::optional<QString> receiptNo =
        showPaymentDialog(this, m_scope, row.challan.studentId, row.fullName);
    // No receipt means the dialog was cancelled; a page that is gone or hidden shows nothing
    // further.
    if (!receiptNo || !page || !isVisible()) {
        return;
    }
    // The receipt comes with the challan's id and number taken from the row that was clicked.
    showPaymentRecorded(this, m_scope, *receiptNo, row.challan.id, row.challan.challanNo);
}

}  // namespace nivora
