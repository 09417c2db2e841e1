#pragma once

#include "core/widgets/content_dialog.h"
#include "features/students/data/promote_dialog_model.h"

#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace nivora {

class ApprovalFields;
class AppScope;
class InfoBar;
class LabelledField;
class ThemedLabel;

// Moves one class's active students into another class, or passes them out on a last day.
// It shows PromoteDialogModel; it is accepted once the class is promoted or passed out.
class PromoteDialog : public ContentDialog {
    Q_OBJECT

public:
    PromoteDialog(AppScope& scope, std::optional<qint64> fromClassId, QWidget* parent = nullptr);

    PromoteDialogModel& model() { return m_model; }
    const PromoteDialogModel::Outcome& outcome() const { return m_outcome; }

private:
    QWidget* buildBody(AppScope& scope);
    void fillClasses();
    // Runs a read behind a choice: its failure is shown in the error bar.
    void choose(const std::function<void()>& change);
    void refresh();
    void run();

    PromoteDialogModel m_model;
    PromoteDialogModel::Outcome m_outcome;
    QComboBox* m_from = nullptr;
    QComboBox* m_target = nullptr;
    LabelledField* m_lastDayField = nullptr;
    QDateEdit* m_lastDay = nullptr;
    InfoBar* m_info = nullptr;
    ThemedLabel* m_nobody = nullptr;
    LabelledField* m_reasonField = nullptr;
    QLineEdit* m_reason = nullptr;
    ApprovalFields* m_approval = nullptr;
};

// Opens the promotion dialog over `parent`, starting on `fromClassId` (the roster's class
// filter). The number of students moved after a promotion; nothing after a pass-out, which
// the dialog reports itself over the window, or when cancelled.
std::optional<int> showPromoteDialog(QWidget* parent, AppScope& scope,
                                     std::optional<qint64> fromClassId);

}  // namespace nivora
