#pragma once

#include "core/widgets/content_dialog.h"
#include "features/students/data/student_form.h"

#include <map>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace nivora {

class AppScope;
class InfoBar;
class LabelledField;

// The one dialog through which a student is admitted or edited: the student's fields in rows
// of two, the proposed GR and roll numbers, and, while the father's CNIC or the phone is typed,
// the brothers and sisters already on the roll with the choice of joining their family. It
// shows StudentForm and forwards every edit to it; it is accepted once the student is saved,
// and outcome() then says which student and whether the family link failed.
class StudentFormDialog : public ContentDialog {
    Q_OBJECT

public:
    explicit StudentFormDialog(StudentForm form, QWidget* parent = nullptr);

    const StudentForm& form() const { return m_form; }
    const std::optional<StudentFormOutcome>& outcome() const { return m_outcome; }

private:
    using Box = StudentForm::Box;

    QWidget* buildBody();
    // A labelled one-line box for one of the form's texts.
    LabelledField* lineBox(Box box, const QString& label, const QString& placeholder,
                           const QString& name);
    // A labelled two-line box for the address or the notes.
    LabelledField* textArea(Box box, const QString& label, const QString& placeholder,
                            const QString& name);
    QWidget* classChoice();
    QWidget* genderChoice();
    QWidget* statusChoice();
    QWidget* siblingBar();
    // Puts the form's texts into the boxes whose text the form changed (a suggestion).
    void showTexts();
    void showSiblings();
    void save();

    StudentForm m_form;
    std::optional<StudentFormOutcome> m_outcome;
    std::map<Box, QLineEdit*> m_lines;
    std::map<Box, LabelledField*> m_fields;
    InfoBar* m_siblings = nullptr;
    QCheckBox* m_link = nullptr;
    // A date was typed into the date of birth box: leaving the box records what it shows.
    bool m_dobTyped = false;
};

// Opens the form: a new student (in `initialClassId` when given) without `student`, else that
// student to edit. What was saved, or nothing when the dialog was cancelled.
std::optional<StudentFormOutcome> showStudentForm(
    QWidget* parent, AppScope& scope, const std::optional<Student>& student = std::nullopt,
    std::optional<qint64> initialClassId = std::nullopt);

}  // namespace nivora
