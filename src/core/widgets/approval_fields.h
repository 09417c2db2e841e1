#pragma once

#include "core/security/approver.h"
#include "core/state/provider.h"

#include <QList>
#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;

namespace nivora {

class ApprovalController;
class Approvers;
class InfoBar;

// The approval part of a guarded dialog: who is approving ("Approved by") beside that
// person's PIN ("Their PIN"), kept in the dialog's ApprovalController. It checks nothing
// itself; the dialog calls ApprovalController::verify when the user confirms, and Enter in the
// PIN box asks for that through submitted(). With nobody able to approve it shows a warning
// bar instead of the inputs. Disable it (setEnabled(false)) while the dialog writes.
//
// The list of people is read again whenever it may have changed: when the approvers provider
// changes, when the fields are shown, when the list is opened and when the PIN is cleared
// after a refusal; a chosen person no longer on the list falls back to the placeholder.
class ApprovalFields : public QWidget {
    Q_OBJECT

public:
    ApprovalFields(ApprovalController& controller, Provider<std::shared_ptr<Approvers>>& approvers,
                   QWidget* parent = nullptr);

    // The people offered, as last read.
    const QList<Approver>& people() const { return m_people; }
    bool showsWarning() const;

    QComboBox* approverBox() const { return m_approverBox; }
    QLineEdit* pinBox() const { return m_pinBox; }
    InfoBar* warningBar() const { return m_warning; }

    // The text an entry shows: the name, and " (owner)" for an owner.
    static QString entryText(const Approver& person);

public Q_SLOTS:
    void reload();

Q_SIGNALS:
    // Enter was pressed in the PIN box: run the dialog's main action.
    void submitted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose(int index);
    void showChosen();

    ApprovalController& m_controller;
    Provider<std::shared_ptr<Approvers>>& m_approvers;
    QList<Approver> m_people;
    InfoBar* m_warning;
    QWidget* m_inputs;
    QComboBox* m_approverBox;
    QLineEdit* m_pinBox;
    bool m_filling = false;
};

}  // namespace nivora
