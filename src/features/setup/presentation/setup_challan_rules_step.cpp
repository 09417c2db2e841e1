/*
 * Builds the challan rules step as four stacked cards: the number format with a live example, the
 * due day, the late fine and the arrears switch. Each edit goes straight to the controller. The
 * format, due day and switches replace one field of a copy of the current settings. The fine
 * amount goes as raw text through enterFineAmount, so the controller decides what is stored.
 * follow() then repaints every control from the state and leaves a value being typed alone where
 * it can.
 */
#include "features/setup/presentation/setup_challan_rules_step.h"

#include "core/utils/clock.h"
#include "core/widgets/number_box.h"
#include "core/widgets/section_card.h"
#include "core/widgets/setup_text_controllers.h"
#include "core/widgets/single_line_arrow_keys.h"
#include "core/widgets/themed_label.h"
#include "core/widgets/toggle_switch.h"
#include "features/fees/domain/challan_builder.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/domain/setup_state.h"
#include "features/setup/presentation/setup_amount_cell.h"
#include "features/setup/presentation/setup_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nivora {

namespace {

// Stacks the widgets top to bottom with no margins, each aligned left at its own width rather than
// stretched across the card.
QWidget* column(std::initializer_list<QWidget*> widgets, int spacing) {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget, 0, Qt::AlignLeft);
    }
    return body;
}

}  // namespace

SetupChallanRulesStep::SetupChallanRulesStep(SetupController& controller,
                                             SetupTextControllers& texts, Clock& clock,
                                             QWidget* parent)
    : SetupStepBody(parent),
      m_controller(controller),
      m_texts(texts),
      m_clock(clock),
      m_format(new QLineEdit),
      m_example(new ThemedLabel(QString(), TextStyle::caption, ThemeColor::textSecondary)),
      m_dueDay(new NumberBox),
      m_fine(new ToggleSwitch),
      m_fineField(nullptr),
      m_fineAmount(new SetupAmountCell),
      m_arrears(new ToggleSwitch) {
    m_format->setPlaceholderText(AppSettings::defaultChallanNoFormat());
    m_format->setAccessibleName(QStringLiteral("Challan number format"));
    SingleLineArrowKeys::wrap(m_format);
    auto* numbering = new SectionCard(
        QStringLiteral("Challan number format"),
        QStringLiteral("How each challan is numbered. This is your school's own format, not a "
                       "fixed code. {yyyy}/{yy} is the year, {mm} the month, {seq} a running "
                       "number that resets every month."));
    auto* numberingBody = new QWidget;
    auto* numberingColumn = new QVBoxLayout(numberingBody);
    numberingColumn->setContentsMargins(0, 0, 0, 0);
    numberingColumn->setSpacing(8);
    numberingColumn->addWidget(m_format);
    numberingColumn->addWidget(m_example);
    numbering->setChild(numberingBody);

    m_dueDay->setSpinButtons(true);
    // Day 29 to 31 are refused because February never has them; the label beside the box gives the
    // user that reason.
    m_dueDay->setRange(1, 28);
    m_dueDay->setFixedWidth(128);
    m_dueDay->setAccessibleName(QStringLiteral("Due day"));
    auto* due = new SectionCard(
        QStringLiteral("Due date"),
        QStringLiteral("Challans for a month fall due on this day. The 10th is the usual choice."));
    auto* dueBody = new QWidget;
    auto* dueRow = new QHBoxLayout(dueBody);
    dueRow->setContentsMargins(0, 0, 0, 0);
    dueRow->setSpacing(12);
    dueRow->addWidget(m_dueDay);
    auto* capped = new ThemedLabel(
        QStringLiteral("Capped at 28 so every month has this day, including February."),
        TextStyle::body, ThemeColor::textSecondary);
    capped->setWordWrap(true);
    dueRow->addWidget(capped, 1);
    due->setChild(dueBody);

    m_fine->setLabels(QStringLiteral("Charge a fine"), QStringLiteral("No fine"));
    m_fine->setAccessibleName(QStringLiteral("Late fine"));
    m_fineAmount->setFixedWidth(200);
    m_fineAmount->setAccessibleName(QStringLiteral("Fine amount"));
    m_fineField = SetupField::labelled(QStringLiteral("Fine amount"), m_fineAmount);
    auto* fine = new SectionCard(
        QStringLiteral("Late fine"),
        QStringLiteral("Charged on challans paid after the due date. Off by default. Turn it on "
                       "only if your school actually collects it."));
    fine->setChild(column({m_fine, m_fineField}, 12));

    m_arrears->setLabels(QStringLiteral("Carry unpaid balances forward"),
                         QStringLiteral("Keep each month separate"));
    m_arrears->setAccessibleName(QStringLiteral("Arrears"));
    auto* arrears = new SectionCard(
        QStringLiteral("Arrears"),
        QStringLiteral("Carries an unpaid balance onto the next month's challan, so a parent "
                       "sees one running total rather than several open bills."));
    arrears->setChild(m_arrears);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (SectionCard* card : {numbering, due, fine, arrears}) {
        layout->addWidget(card);
    }
    layout->addStretch(1);

    // The settings are read again at each edit, not captured now, so each change is made on top of
    // whatever the earlier edits stored.
    const auto settings = [this] { return m_controller.state().settings; };
    // textEdited fires only for the user's own typing and not for setText, so follow() repainting
    // the box does not write the settings back.
    connect(m_format, &QLineEdit::textEdited, this, [this, settings](const QString& text) {
        m_controller.setSettings(settings().copyWith({.challanNoFormat = text}));
    });
    connect(m_dueDay, &NumberBox::valueChanged, this, [this, settings](qint64 day) {
        m_controller.setSettings(settings().copyWith({.challanDueDay = static_cast<int>(day)}));
    });
    connect(m_fine, &ToggleSwitch::clicked, this, [this, settings](bool on) {
        m_controller.setSettings(settings().copyWith({.fineEnabled = on}));
    });
    // The text goes unparsed; whether it was refused comes back through the state's
    // amountRefusals, which follow() checks under the fine's key.
    connect(m_fineAmount, &SetupAmountCell::typed, this,
            [this](const QString& text) { m_controller.enterFineAmount(text); });
    connect(m_arrears, &ToggleSwitch::clicked, this, [this, settings](bool on) {
        m_controller.setSettings(settings().copyWith({.arrearsCarryForward = on}));
    });
}

// Repaints every control of the step from `state`, the one source of what is shown.
void SetupChallanRulesStep::follow(const SetupState& state) {
    const AppSettings& settings = state.settings;
    // The shared text controllers, keyed "challanNoFormat", decide whether the box's text is
    // replaced, so text being typed is not overwritten.
    m_texts.follow(m_format, QStringLiteral("challanNoFormat"), settings.challanNoFormat());
    // A blank or whitespace-only format still gets an example, built from the fixed pattern
    // "CH-{yy}{mm}-{seq}", so the example line is never left empty.
    const QString format = settings.challanNoFormat().trimmed().isEmpty()
                               ? QStringLiteral("CH-{yy}{mm}-{seq}")
                               : settings.challanNoFormat();
    // The example is challan number 1 of the clock's current month, so it uses the real year and
    // month and changes as the month turns.
    const QDate today = m_clock.today();
    m_example->setText(QStringLiteral("Example: ") +
                       ChallanBuilder::number(format, today.year(), today.month(), 1));
    // A day being typed is left alone until it is a whole day within the bounds.
    if (m_dueDay->value() != settings.challanDueDay() && !m_dueDay->hasFocus()) {
        m_dueDay->setValue(settings.challanDueDay());
    }
    m_fine->setChecked(settings.fineEnabled());
    // The amount row shows only while fines are on; its value is still followed while it is
    // hidden, so it is current when the switch is turned on.
    m_fineField->setVisible(settings.fineEnabled());
    // Passes true when the fine's last text was refused, so the cell keeps the user's text to mend
    // instead of showing the stored amount.
    m_fineAmount->follow(settings.fineAmount(),
                         state.amountRefusals.contains(SetupState::fineKey()));
    m_arrears->setChecked(settings.arrearsCarryForward());
}

}  // namespace nivora
