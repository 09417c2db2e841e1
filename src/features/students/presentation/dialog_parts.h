#pragma once

#include "core/theme/app_theme.h"
#include "core/widgets/theme_color.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace nivora {

class ApprovalController;
class ApprovalFields;
class Approvers;
class ContentDialog;
class ThemedLabel;
template <typename T>
class Provider;

// The pieces the students' dialogs are built of, so they look and behave alike.
class DialogParts {
public:
    DialogParts() = delete;

    // A column without margins, 12 pixels between its parts.
    static QVBoxLayout* column(QWidget* owner, int spacing = 12);
    // A row without margins, 12 pixels between its parts.
    static QBoxLayout* row(QWidget* owner = nullptr);
    // A section's heading in the strong body style.
    static ThemedLabel* heading(const QString& text);
    // A wrapped text in the caption style.
    static ThemedLabel* caption(const QString& text = {},
                                ThemeColor color = ThemeColor::textSecondary);
    // A wrapped text in the body style.
    static ThemedLabel* paragraph(const QString& text = {});
    // A check box named `name` that never takes Enter for itself.
    static QCheckBox* checkBox(const QString& name, const QString& text = {});
    // A day picker (dd/MM/yyyy) with its calendar.
    static QDateEdit* dayPicker(const QString& name, const QDate& day);
    // A one-line text box named `name` holding `text`; every edit the user makes goes to
    // `edited`.
    static QLineEdit* textBox(const QString& name, const QString& text, const QString& placeholder,
                              const std::function<void(const QString&)>& edited);
    // The approver and the PIN at the foot of a form, and below them the room the dialog has
    // to spare: a dialog never shrinks, so room left by a closed error bar goes there. Enter in
    // the PIN box presses the dialog's primary button, as anywhere in the dialog.
    static ApprovalFields* approvalAtFoot(QVBoxLayout* column, ApprovalController& controller,
                                          Provider<std::shared_ptr<Approvers>>& approvers);
    // Indents `widget` under a check box.
    static QWidget* indented(QWidget* widget);

    // Runs `action`; the sentence of its failure, or nothing when it succeeded.
    static std::optional<QString> failureOf(const std::function<void()>& action);
    // Runs a read the dialog needs; a failure shows `failTitle` and its sentence in the error
    // bar. True when it succeeded.
    static bool read(ContentDialog& dialog, const QString& failTitle,
                     const std::function<void()>& read);
};

}  // namespace nivora
