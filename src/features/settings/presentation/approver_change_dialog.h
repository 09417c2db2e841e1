#pragma once

#include "core/widgets/content_dialog.h"
#include "features/settings/data/approver_change_form.h"

class QComboBox;
class QLineEdit;

namespace nivora {

class CoreProviders;
class PinBox;

// The one dialog of every change to the people who can approve: it asks what the change
// needs (a name, a role, a new PIN twice, who you are and your PIN, an owner and the owner's
// PIN) and closes, accepted, with the sentence of what was done. A refusal keeps it open with
// the sentence under "Not saved" and the PINs to be proven emptied.
class ApproverChangeDialog : public ContentDialog {
    Q_OBJECT

public:
    ApproverChangeDialog(CoreProviders& core, ApproverChange change, std::optional<Approver> target,
                         QWidget* parent = nullptr);

    const QString& sentence() const { return m_sentence; }
    ApproverChangeForm& form() { return m_form; }

    // Null where the change does not ask for it.
    QLineEdit* nameBox() const { return m_name; }
    QComboBox* roleBox() const { return m_role; }
    PinBox* newPinBox() const { return m_newPin; }
    PinBox* newPinAgainBox() const { return m_newPinAgain; }
    QComboBox* selfBox() const { return m_self; }
    PinBox* currentPinBox() const { return m_currentPin; }
    QComboBox* ownerBox() const { return m_owner; }
    PinBox* ownerPinBox() const { return m_ownerPin; }

private:
    void save();
    // Fills a picker with `people`, keeping its choice while that person is among them.
    static void fill(QComboBox* picker, const QList<Approver>& people);
    void reloadPickers();
    static std::optional<qint64> chosenId(const QComboBox* picker);

    ApproverChangeForm m_form;
    QString m_sentence;
    QLineEdit* m_name = nullptr;
    QComboBox* m_role = nullptr;
    PinBox* m_newPin = nullptr;
    PinBox* m_newPinAgain = nullptr;
    QComboBox* m_self = nullptr;
    PinBox* m_currentPin = nullptr;
    QComboBox* m_owner = nullptr;
    PinBox* m_ownerPin = nullptr;
};

}  // namespace nivora
