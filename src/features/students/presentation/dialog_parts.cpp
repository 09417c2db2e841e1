/*
 * Builds the small widgets and layouts the students' dialogs share. It also runs actions that may
 * throw and turns a failure into a sentence for the dialog's error bar. Labels, check boxes,
 * pickers and text boxes are made without a parent; the layout they are added to gives them one.
 */
#include "features/students/presentation/dialog_parts.h"

#include "core/utils/app_exception.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/content_dialog.h"
#include "core/widgets/themed_label.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

// Where a check box's text begins: the text under it lines up with it.
constexpr int checkIndent = 26;

}  // namespace

QVBoxLayout* DialogParts::column(QWidget* owner, int spacing) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QBoxLayout* DialogParts::row(QWidget* owner) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    // Callers that want other spacing set it afterwards, as the end-month row does with 8.
    layout->setSpacing(12);
    return layout;
}

ThemedLabel* DialogParts::heading(const QString& text) {
    return new ThemedLabel(text, TextStyle::bodyStrong, ThemeColor::text);
}

ThemedLabel* DialogParts::caption(const QString& text, ThemeColor color) {
    auto* label = new ThemedLabel(text, TextStyle::caption, color);
    label->setWordWrap(true);
    return label;
}

ThemedLabel* DialogParts::paragraph(const QString& text) {
    auto* label = new ThemedLabel(text, TextStyle::body, ThemeColor::text);
    label->setWordWrap(true);
    return label;
}

QCheckBox* DialogParts::checkBox(const QString& name, const QString& text) {
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    return box;
}

QDateEdit* DialogParts::dayPicker(const QString& name, const QDate& day) {
    auto* picker = new QDateEdit(day);
    picker->setObjectName(name);
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setCalendarPopup(true);
    // The range runs from 1 January 2000, or from `day` if that is earlier, to five years past
    // `day`. For 15/05/2025 it ends on 15/05/2030, so the given day always lies inside it.
    picker->setDateRange(std::min(QDate(2000, 1, 1), day), day.addYears(5));
    return picker;
}

QLineEdit* DialogParts::textBox(const QString& name, const QString& text,
                                const QString& placeholder,
                                const std::function<void(const QString&)>& edited) {
    auto* box = new QLineEdit(text);
    box->setObjectName(name);
    box->setPlaceholderText(placeholder);
    // textEdited fires only for the user's own edits, not for setText. Using the box as context
    // ends the connection when the box is destroyed.
    QObject::connect(box, &QLineEdit::textEdited, box, edited);
    return box;
}

ApprovalFields* DialogParts::approvalAtFoot(QVBoxLayout* column, ApprovalController& controller,
                                            Provider<std::shared_ptr<Approvers>>& approvers) {
    auto* fields = new ApprovalFields(controller, approvers);
    column->addWidget(fields);
    column->addStretch(1);
    return fields;
}

QWidget* DialogParts::indented(QWidget* widget) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(checkIndent, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(widget);
    return holder;
}

std::optional<QString> DialogParts::failureOf(const std::function<void()>& action) {
    try {
        // Only std::exception and its subclasses are caught, and AppException::sentenceOf turns
        // the error into text; anything else thrown passes on to the caller.
        action();
    } catch (const std::exception& error) {
        return AppException::sentenceOf(error);
    }
    return std::nullopt;
}

bool DialogParts::read(ContentDialog& dialog, const QString& failTitle,
                       const std::function<void()>& read) {
    const std::optional<QString> failure = failureOf(read);
    if (failure) {
        // On failure the error bar shows the title with the sentence; on success nothing is shown.
        dialog.showError(failTitle, *failure);
    }
    return !failure;
}

}  // namespace nivora
