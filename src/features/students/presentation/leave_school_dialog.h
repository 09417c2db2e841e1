#pragma once

#include "core/widgets/content_dialog.h"
#include "features/students/data/leave_school_dialog_model.h"
#include "features/students/domain/student.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace nivora {

class AmountBox;
class ApprovalFields;
class AppScope;
class InfoBar;
class LabelledField;
class LineList;
class ThemedLabel;

// Takes a student off the roll as left, struck off or passed out on a last day, and settles
// what they leave behind in the same step: challans of later months cancelled, part of the
// leaving month written off, earlier dues written off, the advance refunded. It shows
// LeaveSchoolDialogModel; it is accepted once the leaving is recorded.
class LeaveSchoolDialog : public ContentDialog {
    Q_OBJECT

public:
    LeaveSchoolDialog(AppScope& scope, Student student, QWidget* parent = nullptr);

    LeaveSchoolDialogModel& model() { return m_model; }

private:
    QWidget* buildBody(AppScope& scope);
    QWidget* buildTopRow();
    QWidget* buildSections();
    QWidget* buildLeavingMonth();
    QWidget* buildEarlier();
    QWidget* buildAdvance();
    // Reads the picture for the last day; a failure is shown, never a wait for ever.
    void load();
    void rebuildLater();
    // Shows the model: the texts and what is shown, ticked and asked for.
    void refresh();
    void setInputsEnabled(bool enabled) override;
    void save();

    LeaveSchoolDialogModel m_model;
    QComboBox* m_status = nullptr;
    QDateEdit* m_lastDay = nullptr;
    QLineEdit* m_note = nullptr;
    InfoBar* m_loadFailure = nullptr;
    QWidget* m_sections = nullptr;
    LineList* m_later = nullptr;
    QList<QCheckBox*> m_cancelBoxes;
    ThemedLabel* m_noneLater = nullptr;
    ThemedLabel* m_leavingMonth = nullptr;
    AmountBox* m_writeOff = nullptr;
    QCheckBox* m_writeOffEarlier = nullptr;
    ThemedLabel* m_nothingEarlier = nullptr;
    QWidget* m_earlierNote = nullptr;
    QWidget* m_refundLine = nullptr;
    QCheckBox* m_refund = nullptr;
    QComboBox* m_refundMethod = nullptr;
    ThemedLabel* m_noAdvance = nullptr;
    LabelledField* m_reasonField = nullptr;
    QLineEdit* m_reason = nullptr;
    ApprovalFields* m_approval = nullptr;
};

// Opens the leave-school dialog over `parent`. True once the leaving is recorded; false when
// cancelled.
bool showLeaveSchoolDialog(QWidget* parent, AppScope& scope, const Student& student);

}  // namespace nivora
