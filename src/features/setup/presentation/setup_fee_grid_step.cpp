/*
 * Shows the fee grid step as three stacked cards: an empty-state card, the amounts card with its
 * copy button, and the seasonal months card. Each call to follow splits the selected fee heads
 * into term-billed heads and all other heads. When there is no class or no non-term head, follow
 * shows one of the two empty states and stops. Otherwise it rebuilds the table only when the class
 * keys or head names have changed. It then writes names, wings, amounts, refusals and totals into
 * the widgets kept in four hashes. Edits never change these widgets directly; they go to the
 * controller, and the new state comes back through follow.
 */
#include "features/setup/presentation/setup_fee_grid_step.h"

#include "core/widgets/empty_state.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/money_text.h"
#include "core/widgets/section_card.h"
#include "core/widgets/themed_label.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/domain/setup_state.h"
#include "features/setup/presentation/setup_amount_cell.h"
#include "features/setup/presentation/setup_seasonal_months_card.h"
#include "features/setup/presentation/setup_sideways_scroll.h"
#include "features/setup/presentation/setup_table.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace nivora {

SetupFeeGridStep::SetupFeeGridStep(SetupController& controller, CoreProviders& core,
                                   SetupProviders& setup, QWidget* parent)
    : SetupStepBody(parent),
      m_controller(controller),
      m_empty(new SectionCard(QStringLiteral("Fee structure"))),
      m_termsOnly(new EmptyState(
          GlyphPainter::icon(GlyphPainter::Glyph::wallet), QStringLiteral("Nothing to price yet"),
          QStringLiteral("Every charge you have selected is collected before a term, and those "
                         "are priced on the Terms step instead."))),
      m_nothing(new EmptyState(
          GlyphPainter::icon(GlyphPainter::Glyph::wallet), QStringLiteral("Nothing to price yet"),
          QStringLiteral("Go back and select at least one class and one fee head."))),
      m_amounts(new SectionCard(QStringLiteral("Amount per class"))),
      m_copy(new QPushButton),
      // Made inside this step: it shows or hides itself as it is made.
      m_seasonal(new SetupSeasonalMonthsCard(core, setup, this)) {
    // Both empty states sit in one margin-free column inside the "Fee structure" card, and follow
    // keeps exactly one of them visible whenever the card shows.
    auto* empties = new QWidget;
    auto* emptyColumn = new QVBoxLayout(empties);
    emptyColumn->setContentsMargins(0, 0, 0, 0);
    emptyColumn->addWidget(m_termsOnly);
    emptyColumn->addWidget(m_nothing);
    m_empty->setChild(empties);
    m_amounts->setTrailing(m_copy);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_empty);
    column->addWidget(m_amounts);
    column->addWidget(m_seasonal);
    column->addStretch(1);

    // m_firstClass is read when the button is clicked, so the copy always starts from whichever
    // class the last follow put first.
    connect(m_copy, &QPushButton::clicked, this,
            [this] { m_controller.applyAmountsToAllClasses(m_firstClass); });
}

// Uses the same combined key that buildTable stores under, so a term head or a pair not in the
// current table gives null.
SetupAmountCell* SetupFeeGridStep::cell(const QString& classKey, const QString& headName) const {
    return m_cells.value(SetupState::gridCellKey(classKey, headName));
}

// m_empty is hidden whenever the grid has something to price; otherwise the terms-only state is
// returned if it is visible, and the other one if not.
EmptyState* SetupFeeGridStep::shownEmptyState() const {
    if (m_empty->isHidden()) {
        return nullptr;
    }
    return m_termsOnly->isHidden() ? m_nothing : m_termsOnly;
}

void SetupFeeGridStep::follow(const SetupState& state) {
    const QList<ClassForm> classes = state.selectedClasses();
    QStringList heads;
    QStringList termHeads;
    // For example, Tuition, Exam (term) and Transport give the grid columns [Tuition, Transport]
    // and termHeads [Exam].
    for (const FeeHeadForm& head : state.selectedFeeHeads()) {
        (head.kind == FeeHeadKind::term ? termHeads : heads).append(head.name);
    }

    // The grid needs at least one class and at least one head that is not billed by term; the
    // seasonal card is allowed only while the grid shows.
    const bool nothingToPrice = classes.isEmpty() || heads.isEmpty();
    m_empty->setVisible(nothingToPrice);
    m_amounts->setVisible(!nothingToPrice);
    m_seasonal->setAllowed(!nothingToPrice);
    m_seasonal->setShowsSessions(state.multipleWings);
    // The terms-only state shows when any term head is selected, and the "go back" state shows
    // when none is.
    if (nothingToPrice) {
        m_termsOnly->setVisible(!termHeads.isEmpty());
        m_nothing->setVisible(termHeads.isEmpty());
        return;
    }

    QString subtitle = QStringLiteral(
        "Enter whole rupees. Leave a cell at 0 if that class is not charged for it.");
    // One term head gives "... Exam is priced on the Terms step, per term, so it is not listed
    // here."; two give "Exam, Admission are ... they are".
    if (!termHeads.isEmpty()) {
        const bool one = termHeads.size() == 1;
        subtitle += QLatin1Char(' ') + termHeads.join(QStringLiteral(", ")) +
                    (one ? QStringLiteral(" is") : QStringLiteral(" are")) +
                    QStringLiteral(" priced on the Terms step, per term, so ") +
                    (one ? QStringLiteral("it is") : QStringLiteral("they are")) +
                    QStringLiteral(" not listed here.");
    }
    m_amounts->setSubtitle(subtitle);
    // classes is non-empty here because nothingToPrice was false, so front() is valid.
    m_firstClass = classes.front().key;
    m_copy->setText(QStringLiteral("Copy ") + state.classLabel(classes.front()) +
                    QStringLiteral(" to all"));

    // The shape is the class keys, then an empty string, then the head names. The separator keeps
    // classes [A, B] with heads [X] from matching classes [A] with heads [B, X].
    QStringList shape;
    for (const ClassForm& form : classes) {
        shape.append(form.key);
    }
    shape.append(QString());
    shape.append(heads);
    // When only the amounts change, the existing widgets are reused and just updated below.
    if (shape != m_shape) {
        m_shape = shape;
        buildTable(state, heads);
    }
    // The shape matched these classes and heads, so every hash lookup below finds a widget that
    // buildTable made.
    for (const ClassForm& form : classes) {
        m_names.value(form.key)->setText(form.name);
        // Two wings may each run a class of one name, priced apart: the session tells which.
        ThemedLabel* wing = m_wings.value(form.key);
        wing->setText(state.wingOf(form));
        wing->setToolTip(state.wingOf(form));
        wing->setVisible(state.multipleWings);
        for (const QString& head : heads) {
            const QString key = SetupState::gridCellKey(form.key, head);
            SetupAmountCell* cell = m_cells.value(key);
            cell->follow(state.amountFor(form.key, head), state.amountRefusals.contains(key));
            cell->setAccessibleName(state.classLabel(form) + QStringLiteral(", ") + head);
        }
        m_totals.value(form.key)->setAmount(state.monthlyTotalFor(form.key));
    }
}

// Clears the four hashes and builds a new grid. Row 0 holds a spacer, one heading per head, then
// "Monthly total". Each class adds a row with its name over its wing, one amount cell per head,
// then its total. With heads [Tuition, Transport], the amount cells go in columns 1 and 2 and the
// total in column 3.
void SetupFeeGridStep::buildTable(const SetupState& state, const QStringList& heads) {
    m_cells.clear();
    m_names.clear();
    m_wings.clear();
    m_totals.clear();
    auto* table = new QWidget;
    QGridLayout* grid = SetupTable::grid(table);
    grid->addWidget(SetupTable::spacer(), 0, 0);
    int column = 1;
    for (const QString& head : heads) {
        grid->addWidget(SetupTable::heading(head), 0, column++);
    }
    grid->addWidget(SetupTable::heading(QStringLiteral("Monthly total"), ThemeColor::accent), 0,
                    column);

    int row = 1;
    // This walks the same selectedClasses order that follow used for its shape, so row order
    // matches the keys in m_shape.
    for (const ClassForm& form : state.selectedClasses()) {
        auto* nameCell = new QWidget;
        nameCell->setFixedWidth(SetupTable::columnWidth);
        auto* nameLines = new QVBoxLayout(nameCell);
        nameLines->setContentsMargins(0, 0, 0, 0);
        nameLines->setSpacing(0);
        auto* name = new ThemedLabel(form.name);
        // The wing label starts empty; follow fills in its text and shows it only when the school
        // has several wings.
        auto* wing = new ThemedLabel(QString(), TextStyle::caption, ThemeColor::textSecondary);
        nameLines->addWidget(name);
        nameLines->addWidget(wing);
        grid->addWidget(nameCell, row, 0);
        m_names.insert(form.key, name);
        m_wings.insert(form.key, wing);
        column = 1;
        for (const QString& head : heads) {
            auto* cell = new SetupAmountCell;
            // The class key and head are captured by value, so each cell's typed text reaches the
            // controller for its own pair, whatever happens to the hashes later.
            const QString key = form.key;
            connect(cell, &SetupAmountCell::typed, this, [this, key, head](const QString& text) {
                m_controller.enterGridAmount(key, head, text);
            });
            grid->addWidget(cell, row, column++);
            m_cells.insert(SetupState::gridCellKey(form.key, head), cell);
        }
        auto* total = new MoneyText;
        total->setTextStyle(TextStyle::bodyStrong);
        total->setFixedWidth(SetupTable::columnWidth);
        grid->addWidget(total, row, column);
        m_totals.insert(form.key, total);
        ++row;
    }

    // The table is made again only when its rows or columns change; the page keeps its place.
    m_amounts->setChild(new SetupSidewaysScroll(table));
}

}  // namespace nivora
