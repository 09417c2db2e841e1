/*
 * Shows a dialog that makes a new family or edits a given one through FamilyForm, which supplies
 * the title, save label, checks and saving. Each input box starts from a form member and writes
 * its text back into that member through a member pointer on every change, so the form always
 * holds what is on screen. save checks first and shows each problem under its field. It saves with
 * the fields disabled, and on success keeps the id and accepts. showFamilyForm runs the dialog
 * modally and returns that id, or nothing when cancelled.
 */
#include "features/families/presentation/family_form_dialog.h"

#include "core/widgets/labelled_field.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace nivora {

FamilyFormDialog::FamilyFormDialog(FamilyProviders& families, std::optional<Family> family,
                                   QWidget* parent)
    : ContentDialog(parent), m_form(families, std::move(family)) {
    setTitle(m_form.title());
    setMaximumDialogWidth(560);
    setBody(buildBody());
    setPrimaryButton(m_form.saveLabel());
    setCloseButton(QStringLiteral("Cancel"));
    connect(this, &ContentDialog::primaryClicked, this, &FamilyFormDialog::save);
    // The name gets the focus, so typing starts there when the dialog opens.
    m_nameField->field()->setFocus();
}

QLineEdit* FamilyFormDialog::lineBox(const char* name, const QString& placeholder,
                                     QString FamilyForm::*field) {
    auto* box = new QLineEdit(m_form.*field);
    box->setObjectName(QString::fromLatin1(name));
    box->setPlaceholderText(placeholder);
    // Keeps the form member in step with the box, so save reads only the form.
    connect(box, &QLineEdit::textChanged, this,
            [this, field](const QString& text) { m_form.*field = text; });
    return box;
}

QPlainTextEdit* FamilyFormDialog::notesBox(const char* name, QString FamilyForm::*field) {
    auto* box = new QPlainTextEdit(m_form.*field);
    box->setObjectName(QString::fromLatin1(name));
    // Tab moves to the next field instead of entering a tab into the text.
    box->setTabChangesFocus(true);
    const QFontMetrics metrics(box->font());
    // Two lines of text plus a fixed margin, whatever the font.
    box->setFixedHeight(metrics.lineSpacing() * 2 + 18);
    connect(box, &QPlainTextEdit::textChanged, this,
            [this, box, field] { m_form.*field = box->toPlainText(); });
    return box;
}

QWidget* FamilyFormDialog::buildBody() {
    // One container for every field, so setFieldsEnabled disables them all together during a save.
    m_fields = new QWidget;
    auto* column = new QVBoxLayout(m_fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_nameField = new LabelledField(
        QStringLiteral("Family name"),
        lineBox("name", QStringLiteral("e.g. Qureshi family"), &FamilyForm::name));
    column->addWidget(m_nameField);
    column->addWidget(new LabelledField(
        QStringLiteral("Guardian"),
        lineBox("guardian", QStringLiteral("Who pays the fees"), &FamilyForm::guardian)));

    m_cnicField =
        new LabelledField(QStringLiteral("Guardian's CNIC"),
                          lineBox("cnic", QStringLiteral("35202-1234567-1"), &FamilyForm::cnic));
    m_phoneField =
        new LabelledField(QStringLiteral("Phone"),
                          lineBox("phone", QStringLiteral("0300-1234567"), &FamilyForm::phone));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // Aligned to the top, so a message under one field does not stretch the other.
    row->addWidget(m_cnicField, 1, Qt::AlignTop);
    row->addWidget(m_phoneField, 1, Qt::AlignTop);
    column->addLayout(row);

    column->addWidget(
        new LabelledField(QStringLiteral("Address"), notesBox("address", &FamilyForm::address)));
    column->addWidget(
        new LabelledField(QStringLiteral("Notes"), notesBox("notes", &FamilyForm::notes)));
    return m_fields;
}

void FamilyFormDialog::setFieldsEnabled(bool enabled) {
    m_fields->setEnabled(enabled);
}

void FamilyFormDialog::save() {
    const FamilyForm::Problems problems = m_form.check();
    // A field without a problem has its earlier message set from an empty value.
    m_nameField->setMessage(problems.name);
    m_cnicField->setMessage(problems.cnic);
    m_phoneField->setMessage(problems.phone);
    // The messages change the body's height, so the dialog is resized after setting them.
    growToFit();
    if (problems.any()) {
        // Checked in on-screen order (name, CNIC, phone), so the focus lands on the first field
        // with a problem.
        for (const auto& [problem, field] :
             {std::pair{problems.name, m_nameField}, std::pair{problems.cnic, m_cnicField},
              std::pair{problems.phone, m_phoneField}}) {
            if (problem) {
                field->field()->setFocus();
                break;
            }
        }
        return;
    }
    // Disabled while the save runs, so nothing can be typed into the form meanwhile.
    setFieldsEnabled(false);
    std::optional<qint64> id;
    // attempt returns whether the save finished without failing; on failure the dialog stays open
    // with the fields enabled again.
    const bool saved = attempt(FamilyForm::failTitle(), [&] { id = m_form.save(); });
    setFieldsEnabled(true);
    if (saved) {
        // Kept for showFamilyForm to read after exec returns.
        m_savedId = id;
        accept();
    }
}

std::optional<qint64> showFamilyForm(QWidget* parent, FamilyProviders& families,
                                     std::optional<Family> family) {
    FamilyFormDialog dialog(families, std::move(family), parent);
    // Cancel or closing the dialog gives no id.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.savedId();
}

}  // namespace nivora
