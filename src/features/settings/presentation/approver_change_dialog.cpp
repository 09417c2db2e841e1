/*
 * Shows the fields an ApproverChangeForm asks for and hands what was typed back to it. The
 * constructor builds only the boxes whose asks… test is true, so every other box pointer stays
 * null, and the code below checks for null before each use. The pickers of people and owners are
 * filled from the form, and filled again whenever the approvers provider changes. On the main
 * button, save() copies the boxes into the form and locks the pickers while form.save() runs
 * inside attempt(). It then either closes accepted or writes the form's PIN values back into the
 * PIN boxes.
 */
#include "features/settings/presentation/approver_change_dialog.h"

#include "core/core_providers.h"
#include "core/widgets/themed_label.h"
#include "core/widgets/labelled_field.h"
#include "features/settings/presentation/pin_box.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

// Every picker starts with no choice and shows its placeholder until a name is picked.
QComboBox* picker() {
    auto* box = new QComboBox;
    box->setPlaceholderText(QStringLiteral("Pick a name"));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

// The two widgets share the row's width equally, through a stretch of 1 each.
QHBoxLayout* pair(QWidget* left, QWidget* right) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    return row;
}

}  // namespace

ApproverChangeDialog::ApproverChangeDialog(CoreProviders& core, ApproverChange change,
                                           std::optional<Approver> target, QWidget* parent)
    : ContentDialog(parent), m_form(core, change, std::move(target)) {
    setTitle(m_form.title());
    setMaximumDialogWidth(460);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // Only a removal shows a sentence above the fields, word-wrapped to the dialog's width.
    if (change == ApproverChange::remove) {
        auto* text = new ThemedLabel(m_form.removeText(), TextStyle::body, ThemeColor::text);
        text->setWordWrap(true);
        column->addWidget(text);
    }
    if (m_form.asksWhoYouAre()) {
        m_self = picker();
        m_self->setObjectName(QStringLiteral("self"));
        m_currentPin = new PinBox;
        m_currentPin->setObjectName(QStringLiteral("currentPin"));
        column->addWidget(new LabelledField(QStringLiteral("Who you are"), m_self));
        column->addWidget(new LabelledField(QStringLiteral("Current PIN"), m_currentPin));
    }
    if (m_form.asksName()) {
        m_name = new QLineEdit(m_form.name);
        m_name->setObjectName(QStringLiteral("name"));
        m_name->setPlaceholderText(QStringLiteral("As it should appear on a void"));
        column->addWidget(new LabelledField(QStringLiteral("Name"), m_name));
    }
    if (m_form.asksRole()) {
        m_role = new QComboBox;
        // Each role item carries its database value as data, which save() turns back into a role
        // with fromDb.
        m_role->addItem(QStringLiteral("Approve voids"),
                        ApproverRole(ApproverRole::approver).dbValue());
        m_role->addItem(QStringLiteral("Approve voids and manage this list (owner)"),
                        ApproverRole(ApproverRole::owner).dbValue());
        column->addWidget(new LabelledField(QStringLiteral("Can"), m_role));
    }
    if (m_form.asksNewPin()) {
        m_newPin = new PinBox;
        m_newPin->setObjectName(QStringLiteral("newPin"));
        m_newPinAgain = new PinBox;
        m_newPinAgain->setObjectName(QStringLiteral("newPinAgain"));
        auto* pins = new QVBoxLayout;
        pins->setSpacing(4);
        pins->addLayout(pair(new LabelledField(m_form.newPinLabel(), m_newPin),
                             new LabelledField(QStringLiteral("Type it again"), m_newPinAgain)));
        pins->addWidget(new ThemedLabel(QStringLiteral("4 to 8 digits."), TextStyle::caption,
                                        ThemeColor::textSecondary));
        column->addLayout(pins);
    }
    if (m_form.needsOwner()) {
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Plain);
        divider->setForegroundRole(QPalette::Midlight);
        column->addSpacing(4);
        column->addWidget(divider);
        column->addWidget(
            new ThemedLabel(QStringLiteral("Approved by an owner"), TextStyle::bodyStrong));
        m_owner = picker();
        m_owner->setObjectName(QStringLiteral("owner"));
        m_ownerPin = new PinBox;
        m_ownerPin->setObjectName(QStringLiteral("ownerPin"));
        column->addLayout(pair(new LabelledField(QStringLiteral("Owner"), m_owner),
                               new LabelledField(QStringLiteral("Their PIN"), m_ownerPin)));
    }
    setBody(body);
    // The pickers are filled after the boxes exist, so fill finds them non-null. The connection
    // keeps them current while the dialog stays open.
    reloadPickers();
    connect(&core.approversProvider, &ProviderBase::changed, this,
            &ApproverChangeDialog::reloadPickers);

    setPrimaryButton(m_form.mainLabel());
    setCloseButton(QStringLiteral("Cancel"));
    // Enter in any box presses the main button through the dialog's default button, which is
    // disabled while a change is sent: one Enter, one change.
    connect(this, &ContentDialog::primaryClicked, this, &ApproverChangeDialog::save);
}

void ApproverChangeDialog::fill(QComboBox* picker, const QList<Approver>& people) {
    if (picker == nullptr) {
        return;
    }
    // The chosen id is kept rather than the index, since the list's order or size can change when
    // it is refilled.
    const QVariant chosen = picker->currentData();
    picker->clear();
    for (const Approver& person : people) {
        picker->addItem(person.name(), person.id());
    }
    // For example, a picker on id 7 that is refilled without id 7 gets -1 from findData and shows
    // its placeholder again.
    picker->setCurrentIndex(chosen.isValid() ? picker->findData(chosen) : -1);
}

void ApproverChangeDialog::reloadPickers() {
    // A failed read empties both pickers rather than letting the exception leave the slot.
    try {
        fill(m_self, m_form.people());
        fill(m_owner, m_form.owners());
    } catch (const std::exception&) {
        fill(m_self, {});
        fill(m_owner, {});
    }
}

std::optional<qint64> ApproverChangeDialog::chosenId(const QComboBox* picker) {
    // A missing picker, or one with no choice, gives no id.
    if (picker == nullptr || picker->currentIndex() < 0) {
        return std::nullopt;
    }
    return picker->currentData().toLongLong();
}

void ApproverChangeDialog::save() {
    // Only boxes that exist are copied into the form; for the rest, the form keeps its own values.
    if (m_name != nullptr) {
        m_form.name = m_name->text();
    }
    if (m_role != nullptr) {
        m_form.role = ApproverRole::fromDb(m_role->currentData().toString());
    }
    if (m_newPin != nullptr) {
        m_form.newPin = m_newPin->text();
        m_form.newPinAgain = m_newPinAgain->text();
    }
    if (m_currentPin != nullptr) {
        m_form.currentPin = m_currentPin->text();
    }
    if (m_ownerPin != nullptr) {
        m_form.ownerPin = m_ownerPin->text();
    }
    // chosenId handles null pickers itself, so these two lines run for every kind of change.
    m_form.selfId = chosenId(m_self);
    m_form.ownerId = chosenId(m_owner);

    // The pickers are disabled while the save runs and enabled again afterwards, whatever the
    // outcome.
    for (QComboBox* box : {m_self, m_owner, m_role}) {
        if (box != nullptr) {
            box->setEnabled(false);
        }
    }
    // m_sentence changes only when form.save() returns. A throw leaves it as it was and makes
    // attempt report failure.
    const bool done = attempt(QStringLiteral("Not saved"), [this] { m_sentence = m_form.save(); });
    for (QComboBox* box : {m_self, m_owner, m_role}) {
        if (box != nullptr) {
            box->setEnabled(true);
        }
    }
    if (done) {
        accept();
        return;
    }
    // A refused PIN must be typed again; everything else stays as it was typed.
    if (m_currentPin != nullptr) {
        // The box takes back whatever value form.save() left in the form's PIN field.
        m_currentPin->setText(m_form.currentPin);
    }
    if (m_ownerPin != nullptr) {
        m_ownerPin->setText(m_form.ownerPin);
    }
}

}  // namespace nivora
