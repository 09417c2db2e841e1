#pragma once

#include "core/security/approver.h"
#include "core/security/verified_approval.h"

#include <QObject>
#include <QString>

#include <optional>

namespace nivora {

class Approvers;

// The state of one approval form: who is approving and the PIN typed for them. A guarded
// dialog owns one for as long as it is open; its approval fields show and edit this state,
// and the dialog calls verify() when the user confirms.
class ApprovalController : public QObject {
    Q_OBJECT

public:
    explicit ApprovalController(QObject* parent = nullptr) : QObject(parent) {}

    const std::optional<Approver>& approver() const { return m_approver; }
    // Choosing a different person empties the PIN, so a PIN typed for one person is never
    // sent for another.
    void setApprover(const std::optional<Approver>& approver);

    const QString& pin() const { return m_pin; }
    void setPin(const QString& pin);
    void clearPin() { setPin(QString()); }

    // Checks the typed PIN for the chosen person. Any refusal empties the PIN and passes on
    // as ApproverException; other errors pass on with the PIN kept.
    VerifiedApproval verify(Approvers& approvers);

Q_SIGNALS:
    void approverChanged();
    void pinChanged(const QString& pin);

private:
    std::optional<Approver> m_approver;
    QString m_pin;
};

}  // namespace nivora
