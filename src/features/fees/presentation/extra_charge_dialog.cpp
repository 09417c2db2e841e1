/*
 * Builds the form only after the model has loaded its months; when that load fails, the dialog
 * keeps just its title and "Cancel". Every edit is written straight into the model: the
 * description, amount, reason and added-by texts go into public fields, and the month goes through
 * setPeriod. refresh then reads the model back to decide whether the primary button is enabled,
 * what message the amount shows, and the destination line with its colour. Saving runs the model's
 * save inside attempt and accepts the dialog on success; showExtraChargeDialog returns whatever
 * chargedOn holds once exec ends.
 */
#include "features/fees/presentation/extra_charge_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/fmt.h"
#include "core/utils/app_exception.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/flat_layout.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_mark.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/line_icon.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace nivora {

namespace {

// notCharged is the title of each error shown by chooseMonth and save; addCharge is both the
// primary button's first text and the text it goes back to after "Charging…".
const QString notCharged = QStringLiteral("Not charged");
const QString addCharge = QStringLiteral("Add charge");

// A bare line box with the object name and placeholder given; the caller connects it to the model.
QLineEdit* lineBox(const QString& name, const QString& placeholder) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setPlaceholderText(placeholder);
    return box;
}

}  // namespace

// The title, width and "Cancel" are set before the load so the dialog can still be shown and
// closed when the load fails.
ExtraChargeDialog::ExtraChargeDialog(ExtraChargeDialogModel model, QWidget* parent)
    : ContentDialog(parent), m_model(std::move(model)) {
    setTitle(m_model.title());
    setMaximumDialogWidth(560);
    setCloseButton(QStringLiteral("Cancel"));
    // The body must wait for the load: buildAmountRow fills the month box from the model's months
    // and selects its period.
    if (!load(QStringLiteral("Could not load the months"), [this] { m_model.load(); })) {
        // No month to charge: only "Cancel" is offered.
        return;
    }
    setBody(buildBody());
    setPrimaryButton(addCharge);
    connect(this, &ContentDialog::primaryClicked, this, &ExtraChargeDialog::save);
    // Runs once before any keystroke, so the primary button and the destination line match the
    // model as it was loaded.
    refresh();
    m_description->setFocus();
}

QWidget* ExtraChargeDialog::buildBody() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_description = lineBox(QStringLiteral("description"), QStringLiteral("Uniform, books, trip…"));
    // textChanged rather than textEdited, so a preset button's setText also reaches the model; the
    // amount, reason and added-by boxes listen only to user edits.
    connect(m_description, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model.description = text;
        refresh();
    });
    auto* description = new QWidget;
    auto* stack = new QVBoxLayout(description);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(new LabelledField(QStringLiteral("What is the charge for"), m_description));
    stack->addWidget(buildPresets());
    column->addWidget(description);
    column->addWidget(buildAmountRow());
    column->addWidget(buildDestination());
    column->addWidget(buildNoteRow());
    return body;
}

QWidget* ExtraChargeDialog::buildPresets() {
    auto* presets = new QWidget;
    presets->setObjectName(QStringLiteral("presets"));
    auto* flow = new FlowLayout(presets, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& word : ExtraChargeDialogModel::presets()) {
        auto* button = new QPushButton(word);
        // The preset's object name is its own word.
        button->setObjectName(word);
        // Small, and never the button Enter presses.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::TabFocus);
        button->setFont(AppTheme::current().font(TextStyle::caption));
        button->setStyleSheet(
            QStringLiteral("QPushButton { padding: 2px 10px; min-height: 18px; }"));
        connect(button, &QPushButton::clicked, this, [this, word] {
            // The whole description becomes the word; nothing else is filled.
            m_description->setText(word);
        });
        flow->addWidget(button);
    }
    return presets;
}

QWidget* ExtraChargeDialog::buildAmountRow() {
    m_amount = new AmountBox;
    m_amount->setObjectName(QStringLiteral("amount"));
    m_amount->setReading(AmountBox::Reading::rupeesAndPaisa);
    // textEdited: only typing reaches the model and triggers refresh, not a text set from code.
    connect(m_amount, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.amountText = text;
        refresh();
    });
    m_amountField = new LabelledField(QStringLiteral("Amount"), m_amount);

    m_month = new QComboBox;
    m_month->setObjectName(QStringLiteral("month"));
    for (const QDate& month : m_model.months()) {
        m_month->addItem(Fmt::monthYear(month), month);
    }
    // findData gives -1 when the model's period is not among the months, and the box then shows no
    // month.
    m_month->setCurrentIndex(m_month->findData(m_model.period()));
    // activated is emitted only when the user picks an item, so the setCurrentIndex above does not
    // call chooseMonth.
    connect(m_month, &QComboBox::activated, this, &ExtraChargeDialog::chooseMonth);

    auto* widget = new QWidget;
    QHBoxLayout* row = FlatLayout::row(widget, 12);
    row->addWidget(m_amountField, 1, Qt::AlignTop);
    row->addWidget(new LabelledField(QStringLiteral("Put it on the bill for"), m_month), 2,
                   Qt::AlignTop);
    return widget;
}

QWidget* ExtraChargeDialog::buildDestination() {
    auto* widget = new QWidget;
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = new IconMark(LineIcon::make(LineIcon::Glyph::challans, Qt::black, 14), 14,
                              ThemeColor::textSecondary);
    row->addWidget(icon, 0, Qt::AlignTop);
    m_destination = new ThemedLabel({}, TextStyle::caption, ThemeColor::textSecondary);
    m_destination->setObjectName(QStringLiteral("destination"));
    m_destination->setWordWrap(true);
    row->addWidget(m_destination, 1);
    return widget;
}

QWidget* ExtraChargeDialog::buildNoteRow() {
    m_reason = lineBox(QStringLiteral("reason"), QStringLiteral("Sold at the office"));
    connect(m_reason, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.reason = text; });
    m_addedBy = lineBox(QStringLiteral("addedBy"), QStringLiteral("Your name"));
    connect(m_addedBy, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.addedBy = text; });
    auto* widget = new QWidget;
    QHBoxLayout* row = FlatLayout::row(widget, 12);
    row->addWidget(new LabelledField(QStringLiteral("Reason (optional)"), m_reason), 1,
                   Qt::AlignTop);
    row->addWidget(new LabelledField(QStringLiteral("Added by (optional)"), m_addedBy), 1,
                   Qt::AlignTop);
    return widget;
}

// Called after each edit the model hears about, so it must stay cheap and must not push anything
// back into the inputs.
void ExtraChargeDialog::refresh() {
    setPrimaryEnabled(m_model.canSave());
    const std::optional<QString> problem = m_model.amountProblem();
    // True only on the step where a message first appears: the first bad keystroke grows the
    // dialog, later ones with the message already shown do not.
    const bool appeared = problem.has_value() && m_amountField->message().isEmpty();
    m_amountField->setMessage(problem);
    const QString destination = m_model.destinationText();
    // Refreshed on every keystroke: the dialog grows only when its longer lines come or change.
    const bool destinationChanged = destination != m_destination->text();
    m_destination->setText(destination);
    // A month cancelled before is billed again by this charge, and one an archive holds takes
    // none: said in the caution colour.
    const bool caution = m_model.cancelled().has_value() || m_model.archivedIn().has_value();
    m_destination->setColor(caution ? ThemeColor::orange : ThemeColor::textSecondary);
    // A message that goes away, or a shorter destination, never calls growToFit, so the dialog
    // keeps the size it reached.
    if (appeared || (caution && destinationChanged)) {
        growToFit();
    }
}

// If setPeriod throws, the error is shown and refresh still runs, so the destination line shows
// whatever period the model kept.
void ExtraChargeDialog::chooseMonth(int index) {
    try {
        m_model.setPeriod(m_month->itemData(index).toDate());
    } catch (const std::exception& error) {
        showError(notCharged, AppException::sentenceOf(error));
    }
    refresh();
}

// The month is locked and the button relabelled while the blocking save runs; both are put back
// before the result is checked, whichever way it went.
void ExtraChargeDialog::save() {
    primaryButton()->setText(QStringLiteral("Charging…"));
    m_month->setEnabled(false);
    const bool charged = attempt(notCharged, [this] { m_model.save(); });
    m_month->setEnabled(true);
    primaryButton()->setText(addCharge);
    if (charged) {
        accept();
        return;
    }
    // A month billed before the charge was refused now has its challan: say so.
    refresh();
}

// The model is built from the core and fee providers and the student; exec blocks until the dialog
// closes, and the result is read from the model afterwards, whether or not the dialog was
// accepted.
std::optional<QString> showExtraChargeDialog(QWidget* parent, AppScope& scope,
                                             const Student& student) {
    ExtraChargeDialog dialog(ExtraChargeDialogModel(scope.core(), scope.fees(), student), parent);
    dialog.exec();
    return dialog.model().chargedOn();
}

}  // namespace nivora
