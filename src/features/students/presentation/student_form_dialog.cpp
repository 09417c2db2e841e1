/*
 * Adds or edits a student in a modal ContentDialog over a StudentForm, which holds every value and
 * rule while the widgets mirror it. Each box writes to the form as it is edited. A class choice
 * may change texts in the form, so showTexts copies them back. The father's CNIC or the phone may
 * find brothers or sisters, so showSiblings shows or hides the suggestion bar. Saving asks the
 * form for a message per box, shows the messages and focuses the first failing line. Only with
 * none does it save under attempt and accept, leaving the outcome for showStudentForm.
 */
#include "features/students/presentation/student_form_dialog.h"

#include "app/app_scope.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/labelled_field.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace nivora {

namespace {

// Shown in the date of birth picker while no date is picked.
const QDate unpickedBirthDate(2015, 1, 1);

// A missing right widget is replaced by an empty one with the same stretch, so the left field
// still takes half the row, not all of it.
QHBoxLayout* sideBySide(QWidget* left, QWidget* right) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(left, 1, Qt::AlignTop);
    row->addWidget(right ? right : new QWidget, 1, Qt::AlignTop);
    return row;
}

QDateEdit* datePicker(const QDate& shown, const QString& name) {
    auto* picker = new QDateEdit(shown);
    picker->setObjectName(name);
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setCalendarPopup(true);
    // The earliest date the picker accepts is 1 January 1900.
    picker->setMinimumDate(QDate(1900, 1, 1));
    return picker;
}

}  // namespace

StudentFormDialog::StudentFormDialog(StudentForm form, QWidget* parent)
    : ContentDialog(parent), m_form(std::move(form)) {
    // Opened before anything reads the title, the labels or the texts, so the widgets start from
    // the opened form.
    m_form.open();
    setTitle(m_form.title());
    setMaximumDialogWidth(680);
    setBody(buildBody());
    setPrimaryButton(m_form.saveLabel());
    setCloseButton(QStringLiteral("Cancel"));
    connect(this, &ContentDialog::primaryClicked, this, &StudentFormDialog::save);
    // Runs after buildBody, since showTexts walks m_lines and showSiblings uses m_siblings and
    // m_link, which buildBody makes.
    showTexts();
    showSiblings();
    // An edit starts on the name and a new student on the GR No. at() throws for a box never made,
    // but buildBody makes both.
    m_lines.at(m_form.isEditing() ? Box::fullName : Box::grNo)->setFocus();
}

QWidget* StudentFormDialog::buildBody() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The CNIC and the B-Form number share one example, as both take that pattern.
    const QString cnicExample = QStringLiteral("35201-1234567-1");
    column->addLayout(
        sideBySide(lineBox(Box::grNo, QStringLiteral("GR No"),
                           QStringLiteral("Permanent register number"), QStringLiteral("grNo")),
                   lineBox(Box::rollNo, QStringLiteral("Roll No"),
                           QStringLiteral("Within this class"), QStringLiteral("rollNo"))));
    column->addLayout(
        sideBySide(lineBox(Box::fullName, QStringLiteral("Student name"),
                           QStringLiteral("Full name"), QStringLiteral("fullName")),
                   lineBox(Box::fatherName, QStringLiteral("Father's name"),
                           QStringLiteral("Full name"), QStringLiteral("fatherName"))));
    column->addLayout(sideBySide(new LabelledField(QStringLiteral("Class"), classChoice()),
                                 new LabelledField(QStringLiteral("Gender"), genderChoice())));
    column->addLayout(sideBySide(lineBox(Box::fatherCnic, QStringLiteral("Father's CNIC"),
                                         cnicExample, QStringLiteral("fatherCnic")),
                                 lineBox(Box::bFormNo, QStringLiteral("B-Form No"), cnicExample,
                                         QStringLiteral("bFormNo"))));

    // Only the picker's changes write the admission date, so the date the form opened with stays
    // until one is chosen.
    auto* admission = datePicker(m_form.admission, QStringLiteral("admission"));
    connect(admission, &QDateEdit::dateChanged, this,
            [this](const QDate& date) { m_form.admission = date; });
    column->addLayout(sideBySide(lineBox(Box::phone, QStringLiteral("Guardian phone"),
                                         QStringLiteral("0300-1234567"), QStringLiteral("phone")),
                                 new LabelledField(QStringLiteral("Admission date"), admission)));
    column->addWidget(siblingBar());

    auto* dob = datePicker(m_form.dob.value_or(unpickedBirthDate), QStringLiteral("dob"));
    // The date of birth stays unknown until a date is picked. Picking the very date the picker
    // shows changes nothing in it, yet is a choice all the same: from the calendar, or typed
    // over the box.
    const auto pick = [this](const QDate& date) { m_form.dob = date; };
    connect(dob, &QDateEdit::dateChanged, this, pick);
    connect(dob->calendarWidget(), &QCalendarWidget::clicked, this, pick);
    connect(dob->calendarWidget(), &QCalendarWidget::activated, this, pick);
    // The flag marks that the date was typed into the box. editingFinished also fires when focus
    // merely leaves, which alone must not set a date of birth.
    if (auto* typed = dob->findChild<QLineEdit*>()) {
        connect(typed, &QLineEdit::textEdited, this, [this] { m_dobTyped = true; });
    }
    connect(dob, &QDateEdit::editingFinished, this, [this, dob] {
        if (m_dobTyped) {
            m_form.dob = dob->date();
        }
    });
    // The status can be chosen only while editing; a new student leaves that half of the row
    // empty.
    column->addLayout(sideBySide(new LabelledField(QStringLiteral("Date of birth"), dob),
                                 m_form.isEditing()
                                     ? new LabelledField(QStringLiteral("Status"), statusChoice())
                                     : nullptr));
    column->addWidget(textArea(Box::address, QStringLiteral("Address"),
                               QStringLiteral("House, street, area"), QStringLiteral("address")));
    column->addWidget(textArea(Box::notes, QStringLiteral("Notes"),
                               QStringLiteral("Anything the office should know"),
                               QStringLiteral("notes")));
    return body;
}

// Registers the line in m_lines and m_fields, so showTexts and save can reach it by box.
// textEdited fires only on user typing, not on setText, so showTexts never loops back into edit.
LabelledField* StudentFormDialog::lineBox(Box box, const QString& label, const QString& placeholder,
                                          const QString& name) {
    auto* line = new QLineEdit(m_form.text(box));
    line->setObjectName(name);
    line->setPlaceholderText(placeholder);
    auto* field = new LabelledField(label, line);
    m_lines.emplace(box, line);
    m_fields.emplace(box, field);
    connect(line, &QLineEdit::textEdited, this, [this, box, field](const QString& text) {
        // Typing clears that field's message at once, before the next save checks again.
        field->setMessage(std::nullopt);
        m_form.edit(box, text);
        // Of the line boxes, only the CNIC and the phone cause the sibling matches to be checked
        // again.
        if (box == Box::fatherCnic || box == Box::phone) {
            showSiblings();
        }
    });
    return field;
}

// Text areas are not put in m_lines or m_fields, so showTexts never rewrites them and save shows
// no message or focus on them.
LabelledField* StudentFormDialog::textArea(Box box, const QString& label,
                                           const QString& placeholder, const QString& name) {
    auto* area = new QPlainTextEdit(m_form.text(box));
    area->setObjectName(name);
    area->setPlaceholderText(placeholder);
    area->setTabChangesFocus(true);
    const QFontMetrics metrics(area->font());
    // Two lines of text plus 18 pixels for the frame and margins; with a line spacing of 17 the
    // box is 52 pixels high.
    area->setFixedHeight(metrics.lineSpacing() * 2 + 18);
    connect(area, &QPlainTextEdit::textChanged, this,
            [this, box, area] { m_form.edit(box, area->toPlainText()); });
    return new LabelledField(label, area);
}

QWidget* StudentFormDialog::classChoice() {
    auto* choice = new QComboBox;
    choice->setObjectName(QStringLiteral("classChoice"));
    choice->setPlaceholderText(QStringLiteral("Select class"));
    for (const ClassChoice& each : m_form.classChoices()) {
        choice->addItem(each.label, each.id);
    }
    // Index -1 shows the placeholder when the form has no class, or when the form's class is not
    // among the choices, since findData then also gives -1.
    choice->setCurrentIndex(m_form.classId() ? choice->findData(*m_form.classId()) : -1);
    // activated fires only on a user's choice. The form may change texts when a class is chosen,
    // so showTexts copies them into the boxes.
    connect(choice, &QComboBox::activated, this, [this, choice](int index) {
        m_form.chooseClass(choice->itemData(index).toLongLong());
        showTexts();
    });
    return choice;
}

QWidget* StudentFormDialog::genderChoice() {
    auto* choice = new QComboBox;
    choice->setObjectName(QStringLiteral("gender"));
    choice->setPlaceholderText(QStringLiteral("Not stated"));
    for (const Gender::Value gender : Gender::all()) {
        // The enum's numeric value is stored as item data, and the lambda below casts it back.
        choice->addItem(Gender(gender).label(), static_cast<int>(gender));
    }
    choice->setCurrentIndex(
        m_form.gender ? choice->findData(static_cast<int>(Gender::Value(*m_form.gender))) : -1);
    connect(choice, &QComboBox::activated, this, [this, choice](int index) {
        m_form.gender = static_cast<Gender::Value>(choice->itemData(index).toInt());
    });
    return choice;
}

QWidget* StudentFormDialog::statusChoice() {
    auto* choice = new QComboBox;
    choice->setObjectName(QStringLiteral("status"));
    // Only the statuses the form offers are listed. The current one is selected by its numeric
    // value.
    for (const StudentStatus status : m_form.statusChoices()) {
        choice->addItem(status.label(), static_cast<int>(StudentStatus::Value(status)));
    }
    choice->setCurrentIndex(
        choice->findData(static_cast<int>(StudentStatus::Value(m_form.status))));
    connect(choice, &QComboBox::activated, this, [this, choice](int index) {
        m_form.status = static_cast<StudentStatus::Value>(choice->itemData(index).toInt());
    });
    return choice;
}

QWidget* StudentFormDialog::siblingBar() {
    // Made hidden with a checkbox as its action. showSiblings fills the text and shows the bar
    // once there are matches.
    m_siblings = new InfoBar(InfoBarSeverity::info, QStringLiteral("A brother or sister?"));
    m_siblings->setObjectName(QStringLiteral("siblingSuggestion"));
    m_siblings->setLongLayout(true);
    m_link = new QCheckBox;
    m_link->setObjectName(QStringLiteral("linkSibling"));
    connect(m_link, &QCheckBox::toggled, this,
            [this](bool checked) { m_form.linkSibling = checked; });
    m_siblings->setAction(m_link);
    m_siblings->hide();
    return m_siblings;
}

void StudentFormDialog::showTexts() {
    for (const auto& [box, line] : m_lines) {
        // Only boxes whose text differs are set, so an unchanged box keeps its cursor and undo
        // history.
        if (line->text() != m_form.text(box)) {
            line->setText(m_form.text(box));
        }
    }
}

void StudentFormDialog::showSiblings() {
    const bool shown = !m_form.matches().isEmpty();
    m_siblings->setText(m_form.siblingSentence());
    m_link->setText(m_form.linkLabel());
    {
        // Blocks toggled while the box is set from the form, so setting it does not write back
        // into the form.
        const QSignalBlocker quiet(m_link);
        m_link->setChecked(m_form.linkSibling);
    }
    // isVisibleTo(this) tests against the dialog, which also holds before the dialog is first
    // shown. The dialog grows only when the bar appears.
    if (shown != m_siblings->isVisibleTo(this)) {
        m_siblings->setVisible(shown);
        if (shown) {
            growToFit();
        }
    }
}

void StudentFormDialog::save() {
    // A save already running ends a second click here.
    if (isBusy()) {
        return;
    }
    clearError();
    // Every field gets its message or none, so the messages from an earlier failed save are
    // cleared.
    const QMap<Box, QString> messages = m_form.messages();
    QLineEdit* firstFailing = nullptr;
    for (const auto& [box, field] : m_fields) {
        const auto found = messages.constFind(box);
        field->setMessage(found == messages.constEnd() ? std::nullopt
                                                       : std::optional<QString>(*found));
        if (found != messages.constEnd() && firstFailing == nullptr) {
            firstFailing = m_lines.at(box);
        }
    }
    if (firstFailing != nullptr) {
        // Messages make fields taller, so the dialog grows before the first failing line takes the
        // focus, and nothing is written.
        growToFit();
        firstFailing->setFocus();
        return;
    }
    // The dialog is accepted only when attempt reports that the save went through; otherwise it
    // stays open for another try.
    if (attempt(QStringLiteral("Could not save"), [this] { m_outcome = m_form.save(); })) {
        accept();
    }
}

// Gives nullopt when the dialog is closed without saving, and otherwise the outcome the form's
// save returned.
std::optional<StudentFormOutcome> showStudentForm(QWidget* parent, AppScope& scope,
                                                  const std::optional<Student>& student,
                                                  std::optional<qint64> initialClassId) {
    StudentFormDialog dialog(
        StudentForm(scope.core(), scope.students(), scope.families(), student, initialClassId),
        parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.outcome();
}

}  // namespace nivora
