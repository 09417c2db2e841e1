#pragma once

#include "core/widgets/section_card.h"
#include "features/reports/domain/report_control.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace nivora {

class FlowLayout;
class ReportRequestNotifier;
class ReportStudentPicker;
class ReportsPageModel;

// The card of the reports page titled "Report": the chosen report's description under the
// title and, in a row that wraps, the inputs it asks for (Type always; From and To, Charge,
// Student, Class, Show, Group by and "Include never charged" when it asks for them). Each input
// shows the current request; a change of one calls the request's setter at once.
class ReportControlsCard : public SectionCard {
    Q_OBJECT

public:
    ReportControlsCard(ReportsPageModel& model, ReportRequestNotifier& request,
                       QWidget* parent = nullptr);

    // Shows the request as it is now: the inputs of its kind and their values.
    void sync();
    // Fills the lists again from their providers (the charge names, the classes, the
    // students), keeping the choice.
    void refillCharges();
    void refillClasses();
    void refillStudents();

    QComboBox* typeBox() const { return m_type; }
    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }
    QComboBox* chargeBox() const { return m_charge; }
    ReportStudentPicker* studentPicker() const { return m_student; }
    QComboBox* classBox() const { return m_class; }
    QComboBox* statusBox() const { return m_status; }
    QComboBox* groupBox() const { return m_group; }
    QCheckBox* unbilledBox() const { return m_unbilled; }
    // Whether the labelled input around `input` is shown (also while the card is hidden).
    bool isShown(const QWidget* input) const;

private:
    QWidget* field(const QString& label, QWidget* input, int width);
    static QDateEdit* dateBox();
    void showGroupings();

    ReportsPageModel& m_model;
    ReportRequestNotifier& m_request;
    FlowLayout* m_flow;
    QComboBox* m_type;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QComboBox* m_charge;
    ReportStudentPicker* m_student;
    QComboBox* m_class;
    QComboBox* m_status;
    QComboBox* m_group;
    QCheckBox* m_unbilled;
    QMap<const QWidget*, QWidget*> m_fields;
    // Set while the card shows the request, so its own updates are not taken for the user's.
    bool m_syncing = false;
    bool m_chargesLoaded = false;
    bool m_studentsLoaded = false;
};

}  // namespace nivora
