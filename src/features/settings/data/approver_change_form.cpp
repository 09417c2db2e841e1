/*
 * Drives one approver change from its dialog. The kind of change is fixed at construction and
 * decides the title, the button label and which public fields the dialog fills. save() runs the
 * dialog's own checks, hands the fields through call() to the matching Approvers method, then
 * invalidates the approvers provider so other readers load the list again. On a refusal it clears
 * the owner PIN and the current PIN before passing the exception on.
 */
#include "features/settings/data/approver_change_form.h"

#include "core/core_providers.h"
#include "core/security/approver_exception.h"
#include "core/security/approvers.h"

namespace nivora {

ApproverChangeForm::ApproverChangeForm(CoreProviders& core, ApproverChange change,
                                       std::optional<Approver> target)
    : m_core(core), m_change(change), m_target(std::move(target)) {
    // A rename starts from the person's current name, so the box opens filled in; every other
    // change starts with an empty name.
    if (m_change == ApproverChange::rename && m_target) {
        name = m_target->name();
    }
}

QString ApproverChangeForm::title() const {
    // Without a target, who is empty, so a rename reads just "Rename ".
    const QString who = m_target ? m_target->name() : QString();
    switch (m_change) {
        case ApproverChange::firstOwner:
            return QStringLiteral("Set up the owner");
        case ApproverChange::add:
            return QStringLiteral("Add a person who can void");
        case ApproverChange::rename:
            return QStringLiteral("Rename ") + who;
        case ApproverChange::resetPin:
            return QStringLiteral("Reset ") + who + QStringLiteral("'s PIN");
        case ApproverChange::remove:
            return QStringLiteral("Remove ") + who + QStringLiteral("?");
        case ApproverChange::ownPin:
            return QStringLiteral("Change my PIN");
    }
    // Reached only for a value outside the enum, since every named change returns above.
    return {};
}

QString ApproverChangeForm::mainLabel() const {
    switch (m_change) {
        case ApproverChange::firstOwner:
            return QStringLiteral("Set up");
        case ApproverChange::remove:
            return QStringLiteral("Remove");
        // Covers add, rename, resetPin and ownPin.
        default:
            return QStringLiteral("Save");
    }
}

QString ApproverChangeForm::removeText() const {
    return (m_target ? m_target->name() : QString()) +
           QStringLiteral(
               " will no longer be able to approve a void. Voids they already "
               "approved keep their name.");
}

QString ApproverChangeForm::newPinLabel() const {
    return m_change == ApproverChange::ownPin ? QStringLiteral("New PIN") : QStringLiteral("PIN");
}

bool ApproverChangeForm::asksName() const {
    return m_change == ApproverChange::firstOwner || m_change == ApproverChange::add ||
           m_change == ApproverChange::rename;
}

bool ApproverChangeForm::asksRole() const {
    return m_change == ApproverChange::add;
}

// Every change but rename and remove sets a PIN, so only those two skip the two new-PIN boxes.
bool ApproverChangeForm::asksNewPin() const {
    return m_change == ApproverChange::firstOwner || m_change == ApproverChange::add ||
           m_change == ApproverChange::resetPin || m_change == ApproverChange::ownPin;
}

// firstOwner and ownPin need no owner: call() gives setUpFirstOwner no owner at all, and
// changeOwnPin the person's own current PIN instead.
bool ApproverChangeForm::needsOwner() const {
    return m_change == ApproverChange::add || m_change == ApproverChange::rename ||
           m_change == ApproverChange::resetPin || m_change == ApproverChange::remove;
}

bool ApproverChangeForm::asksWhoYouAre() const {
    return m_change == ApproverChange::ownPin;
}

Approvers& ApproverChangeForm::approvers() const {
    // Read through the provider at each use instead of being held by the form.
    return *m_core.approversProvider.read();
}

QList<Approver> ApproverChangeForm::people() const {
    return approvers().active();
}

// Keeps the order of people(), only dropping those who are not owners.
QList<Approver> ApproverChangeForm::owners() const {
    QList<Approver> owners;
    for (const Approver& person : people()) {
        if (person.isOwner()) {
            owners.append(person);
        }
    }
    return owners;
}

QString ApproverChangeForm::save() {
    // Checked only where a new PIN is asked: newPin "1234" with newPinAgain "1243" throws here,
    // before Approvers is called.
    if (asksNewPin() && newPin != newPinAgain) {
        throw ApproverException(QStringLiteral("The two PINs do not match."));
    }
    // These two checks are what make the dereferences of ownerId and selfId in call() hold a
    // value.
    if (needsOwner() && !ownerId) {
        throw ApproverException(QStringLiteral("Pick the owner approving this."));
    }
    if (asksWhoYouAre() && !selfId) {
        throw ApproverException(QStringLiteral("Pick who you are."));
    }
    try {
        call(approvers());
    } catch (const ApproverException&) {
        ownerPin.clear();
        currentPin.clear();
        // A bare rethrow passes on the original exception unchanged, with its message.
        throw;
    }
    // Every approval form open elsewhere reads the list again.
    m_core.approversProvider.invalidate();

    // The typed name, trimmed: "  Accounts  " added gives "Accounts can now approve voids.".
    const QString typed = name.trimmed();
    // The target's name from before the change; a rename reports the new typed name instead.
    const QString who = m_target ? m_target->name() : QString();
    switch (m_change) {
        case ApproverChange::firstOwner:
            return typed + QStringLiteral(" is set up as the owner.");
        case ApproverChange::add:
            return typed + QStringLiteral(" can now approve voids.");
        case ApproverChange::rename:
            return QStringLiteral("Renamed to ") + typed + QLatin1Char('.');
        case ApproverChange::resetPin:
            return who + QStringLiteral("'s PIN is reset.");
        case ApproverChange::remove:
            return who + QStringLiteral(" can no longer approve voids.");
        case ApproverChange::ownPin:
            return QStringLiteral("PIN changed.");
    }
    return {};
}

void ApproverChangeForm::call(Approvers& list) {
    // Zero when there is no target; only rename, resetPin and remove use it.
    const qint64 targetId = m_target ? m_target->id() : 0;
    switch (m_change) {
        case ApproverChange::firstOwner:
            list.setUpFirstOwner(name, newPin);
            return;
        case ApproverChange::add:
            // The only call that passes role, matching asksRole().
            list.add(name, *ownerId, ownerPin, newPin, role);
            return;
        case ApproverChange::rename:
            list.rename(targetId, name, *ownerId, ownerPin);
            return;
        case ApproverChange::resetPin:
            list.resetPin(targetId, newPin, *ownerId, ownerPin);
            return;
        case ApproverChange::remove:
            list.remove(targetId, *ownerId, ownerPin);
            return;
        case ApproverChange::ownPin:
            list.changeOwnPin(*selfId, currentPin, newPin);
            return;
    }
}

}  // namespace nivora
