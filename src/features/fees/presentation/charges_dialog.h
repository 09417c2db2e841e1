#pragma once

#include "core/widgets/content_dialog.h"
#include "features/fees/data/charges_dialog_model.h"
#include "features/fees/domain/challan.h"

#include <QList>
#include <QString>

#include <functional>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace nivora {

class AddChargeForm;
class AppScope;
class BilledAmountBox;
class InfoBar;
class LineList;
class LinkButton;
class ThemedLabel;

// Where the office changes what one issued challan bills: its charges with billed, paid and
// due, each billed figure retyped in place, a charge nothing was paid on removed, a new charge
// added, the log of such changes, and the way to cancel the challan. It shows
// ChargesDialogModel and forwards every edit to it; after each change it shows the fresh
// figures. It closes with "Close", Esc, or once the challan is cancelled.
class ChargesDialog : public ContentDialog {
    Q_OBJECT

public:
    ChargesDialog(AppScope& scope, Challan challan, QWidget* parent = nullptr);

    const ChargesDialogModel& model() const { return m_model; }
    // The billed box of the line, as shown now; null when it is not listed.
    BilledAmountBox* billedBox(qint64 lineId) const;
    // The remove button of the line; null when it is not listed.
    QToolButton* removeButton(qint64 lineId) const;
    AddChargeForm* addForm() const { return m_addForm; }
    QPushButton* addButton() const { return m_addButton; }
    LinkButton* cancelLink() const { return m_cancelLink; }
    LinkButton* historyLink() const { return m_historyLink; }
    // The lines of the log, as shown while it is open.
    QStringList historyShown() const;

private:
    QWidget* buildBody();
    QWidget* buildHeader();
    QWidget* buildRow(const ChallanItem& charge);
    // Shows the model afresh: the bars, the audit line, the rows, the add area and the log.
    void showCharges();
    void showAddArea();
    void showHistory();
    // Runs one write; on success the figures are shown afresh.
    void write(const std::function<void()>& action);
    void changeBilled(qint64 lineId, const QString& shownText, const QString& typedText);
    void confirmRemove(qint64 lineId);
    void addCharge();
    void cancelChallan();
    void setInputsEnabled(bool enabled) override;

    AppScope& m_scope;
    ChargesDialogModel m_model;
    bool m_adding = false;
    bool m_historyShown = false;

    InfoBar* m_planBar = nullptr;
    ThemedLabel* m_audit = nullptr;
    LineList* m_rows = nullptr;
    QList<BilledAmountBox*> m_boxes;
    QList<QToolButton*> m_removeButtons;
    QVBoxLayout* m_addLayout = nullptr;
    QPushButton* m_addButton = nullptr;
    AddChargeForm* m_addForm = nullptr;
    LinkButton* m_cancelLink = nullptr;
    LinkButton* m_historyLink = nullptr;
    LineList* m_history = nullptr;
};

// The charges of one challan, until the dialog is closed.
void showChallanCharges(QWidget* parent, AppScope& scope, const Challan& challan);

}  // namespace nivora
