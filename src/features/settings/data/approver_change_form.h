#pragma once

#include "core/security/approver.h"
#include "core/security/approver_role.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace nivora {

class Approvers;
class CoreProviders;

// The changes the settings page makes to the people who can approve, in the order the page
// offers them.
enum class ApproverChange { firstOwner, add, rename, resetPin, remove, ownPin };

// One change to the list of people who can approve, as its dialog asks for it: what it asks,
// the dialog's own checks and the call that makes it. Every PIN is checked by Approvers, so a
// person removed from the list can no longer approve anything, and nothing here accepts a PIN
// of its own.
class ApproverChangeForm {
public:
    // `target` is the person a rename, a PIN reset or a removal is about.
    ApproverChangeForm(CoreProviders& core, ApproverChange change,
                       std::optional<Approver> target = std::nullopt);

    ApproverChange change() const { return m_change; }
    const std::optional<Approver>& target() const { return m_target; }
    QString title() const;
    QString mainLabel() const;
    // For a removal: what it means for the person.
    QString removeText() const;
    // "PIN", or "New PIN" when changing one's own.
    QString newPinLabel() const;

    bool asksName() const;
    bool asksRole() const;
    bool asksNewPin() const;
    bool needsOwner() const;
    bool asksWhoYouAre() const;

    // The people on the list now, owners first; and the owners alone, for the owner picker.
    QList<Approver> people() const;
    QList<Approver> owners() const;

    QString name;
    ApproverRole role = ApproverRole::approver;
    QString newPin;
    QString newPinAgain;
    QString currentPin;
    QString ownerPin;
    std::optional<qint64> ownerId;
    std::optional<qint64> selfId;

    // Checks what the dialog itself can ("The two PINs do not match.", "Pick the owner
    // approving this.", "Pick who you are."), sending nothing when one fails, then makes the
    // change and returns the sentence that says it is done. A refusal of Approvers empties the
    // PINs that had to be proven (the owner's and the current one) and passes on as
    // ApproverException; the name, role, choices and new PINs stay as they were.
    QString save();

private:
    Approvers& approvers() const;
    void call(Approvers& approvers);

    CoreProviders& m_core;
    ApproverChange m_change;
    std::optional<Approver> m_target;
};

}  // namespace nivora
