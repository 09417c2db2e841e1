/*
 * Builds the approval part of a dialog: a warning bar above a grid holding the approver combo box
 * and the masked PIN box, both mirrored to and from the ApprovalController. A user's choice sets
 * the controller's approver and clears its PIN, and PIN edits go straight to the controller. The
 * controller's pinChanged and approverChanged signals write back into the boxes. reload reads the
 * active approvers, refills the box under the m_filling guard, and then reselects the controller's
 * approver through showChosen.
 */
#include "core/widgets/approval_fields.h"

#include "core/security/approval_controller.h"
#include "core/security/approvers.h"
#include "core/utils/app_exception.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/themed_label.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

const QString nobodyTitle = QStringLiteral("Set up who can approve first");
const QString nobodyText = QStringLiteral(
    "This needs the PIN of someone allowed to approve it. "
    "Set the owner up in Settings, under Data, People who "
    "can void.");

// Reads the list afresh as the list is opened, so it never offers someone just removed.
class ApproverBox : public QComboBox {
public:
    // The box is placed in a layout inside these fields, so the fields it refers to outlive it.
    ApproverBox(ApprovalFields& fields) : m_fields(fields) {}

    // The list is refreshed before it opens, so the entries offered are read at that moment.
    void showPopup() override {
        m_fields.reload();
        QComboBox::showPopup();
    }

private:
    ApprovalFields& m_fields;
};

}  // namespace

ApprovalFields::ApprovalFields(ApprovalController& controller,
                               Provider<std::shared_ptr<Approvers>>& approvers, QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      m_approvers(approvers),
      m_warning(new InfoBar(InfoBarSeverity::warning, nobodyTitle, nobodyText)),
      m_inputs(new QWidget),
      m_approverBox(new ApproverBox(*this)),
      m_pinBox(new QLineEdit) {
    m_warning->setLongLayout(true);
    m_warning->setClosable(false);

    m_approverBox->setPlaceholderText(QStringLiteral("Who is approving"));
    m_approverBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_approverBox->setMinimumContentsLength(8);
    m_approverBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pinBox->setEchoMode(QLineEdit::Password);
    // Starts from whatever PIN the controller already holds.
    m_pinBox->setText(controller.pin());

    auto* grid = new QGridLayout(m_inputs);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    grid->addWidget(new ThemedLabel(QStringLiteral("Approved by")), 0, 0, Qt::AlignTop);
    grid->addWidget(new ThemedLabel(QStringLiteral("Their PIN")), 0, 1, Qt::AlignTop);
    grid->addWidget(m_approverBox, 1, 0, Qt::AlignTop);
    grid->addWidget(m_pinBox, 1, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_warning);
    layout->addWidget(m_inputs);

    // activated fires only on a choice the user makes, not on setCurrentIndex in showChosen, so
    // reselecting after a reload never clears the PIN.
    connect(m_approverBox, &QComboBox::activated, this, &ApprovalFields::choose);
    connect(m_pinBox, &QLineEdit::textEdited, &m_controller, &ApprovalController::setPin);
    connect(m_pinBox, &QLineEdit::returnPressed, this, &ApprovalFields::submitted);
    // The comparison leaves the box untouched when the change came from its own edit, so the text
    // and cursor are not reset while the user types.
    connect(&m_controller, &ApprovalController::pinChanged, this, [this](const QString& pin) {
        if (m_pinBox->text() != pin) {
            m_pinBox->setText(pin);
        }
        // A cleared PIN follows a refusal or a new choice: the list may have changed since.
        if (pin.isEmpty()) {
            reload();
        }
    });
    connect(&m_controller, &ApprovalController::approverChanged, this, &ApprovalFields::showChosen);
    connect(&m_approvers, &ProviderBase::changed, this, &ApprovalFields::reload);
    reload();
}

QString ApprovalFields::entryText(const Approver& person) {
    return person.isOwner() ? person.name() + QStringLiteral(" (owner)") : person.name();
}

bool ApprovalFields::showsWarning() const {
    return !m_warning->isHidden();
}

void ApprovalFields::reload() {
    // A reload reached while the box is being refilled returns at once, so the list is not cleared
    // under the filling loop.
    if (m_filling) {
        return;
    }
    QString failure;
    try {
        // Only the active approvers are offered.
        m_people = m_approvers.read()->active();
    } catch (const AppException& error) {
        m_people.clear();
        failure = error.message();
    } catch (const std::exception& error) {
        m_people.clear();
        failure = QString::fromUtf8(error.what());
    }

    // The texts change without showing the bar: shown and hidden again at once, it would
    // still count in the layout of a dialog measuring itself straight after.
    if (failure.isEmpty()) {
        m_warning->setSeverity(InfoBarSeverity::warning);
        m_warning->setTitle(nobodyTitle);
        m_warning->setText(nobodyText);
    } else {
        // Not the same as nobody being set up: say what went wrong instead.
        m_warning->setSeverity(InfoBarSeverity::error);
        m_warning->setTitle(QStringLiteral("Could not read who can approve"));
        m_warning->setText(failure);
    }
    // The bar shows exactly when the list is empty, whether nobody is set up or the read failed.
    const bool nobody = m_people.isEmpty();
    m_warning->setVisible(nobody);
    m_inputs->setVisible(!nobody);

    m_filling = true;
    m_approverBox->clear();
    for (const Approver& person : m_people) {
        m_approverBox->addItem(entryText(person), person.id());
    }
    m_filling = false;
    // Adding the first item makes it current, so the controller's choice is restored here, or the
    // placeholder when there is none.
    showChosen();
}

void ApprovalFields::showChosen() {
    // Stays -1, which shows the placeholder, when no approver is chosen or the chosen one is no
    // longer in the list.
    int shown = -1;
    if (const auto& chosen = m_controller.approver()) {
        for (qsizetype index = 0; index < m_people.size(); ++index) {
            if (m_people.at(index).id() == chosen->id()) {
                shown = static_cast<int>(index);
                break;
            }
        }
    }
    m_approverBox->setCurrentIndex(shown);
}

void ApprovalFields::choose(int index) {
    // Ignores -1 and any index past the list as last read.
    if (index < 0 || index >= m_people.size()) {
        return;
    }
    m_controller.setApprover(m_people.at(index));
    // Even the same person again: a PIN is only ever sent for the choice it was typed after.
    m_controller.clearPin();
}

void ApprovalFields::showEvent(QShowEvent* event) {
    // The list is read before the base class handles the show.
    reload();
    QWidget::showEvent(event);
}

}  // namespace nivora
