#pragma once

#include "core/widgets/info_bar.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace nivora {

class ThemedLabel;

// A modal dialog in the program's look: the title, an error bar that stays hidden until a
// failure, a body that scrolls when tall, and the actions along the bottom, left to right: the
// close button ("Cancel", "Keep it", "Close"), the secondary and the primary (filled) last, so
// the action that cannot be taken back stands apart at the right. The close button and Esc
// close it with no result. While a write runs (busy) every action is disabled and Esc does
// nothing; a write that fails keeps everything typed, stays open and shows the failure in the
// error bar.
class ContentDialog : public QDialog {
    Q_OBJECT

public:
    explicit ContentDialog(QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    // The dialog takes ownership; a new body replaces (and deletes) the old.
    void setBody(QWidget* body);
    QWidget* body() const { return m_body; }
    // The widest the dialog grows, as each dialog's design gives it.
    void setMaximumDialogWidth(int width);

    // Where the secondary action stands: after the close button ("Cancel · Delete · Save"), or
    // before it where it steps back rather than acts ("Back · Cancel · Preview").
    enum class SecondaryPlace { afterClose, beforeClose };

    // An empty text removes the button. Returns the button (null when removed).
    QPushButton* setPrimaryButton(const QString& text);
    QPushButton* setSecondaryButton(const QString& text,
                                    SecondaryPlace place = SecondaryPlace::afterClose);
    QPushButton* setCloseButton(const QString& text);
    QPushButton* primaryButton() const { return m_primary; }
    QPushButton* secondaryButton() const { return m_secondary; }
    QPushButton* closeButton() const { return m_close; }
    // Whether the primary action may run now (a form that is not complete yet); busy wins.
    void setPrimaryEnabled(bool enabled);

    // Grows an open dialog to show all it holds, as far as the screen allows, once part of
    // it has appeared; it never shrinks, so the form does not jump under the pointer.
    void growToFit();

    InfoBar* errorBar() const { return m_errorBar; }
    void showError(const QString& title, const QString& message);
    void clearError();

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);

    // Asks a yes-or-no question: `text` under `title`, the filled `yes` button and `no` to
    // close. True only when `yes` was pressed; closing the dialog any other way is no.
    static bool confirm(QWidget* parent, const QString& title, const QString& text,
                        const QString& yes, const QString& no, int maximumWidth);

    // Runs one write: clears the error bar, is busy and has its inputs disabled while `write`
    // runs, and when it throws shows `failTitle` with the error's sentence and stays open.
    // True when it succeeded.
    bool attempt(const QString& failTitle, const std::function<void()>& write);
    // Runs the dialog's first read: when it throws, the body is left empty (so the dialog
    // offers nothing to write from), `failTitle` shows with the error's sentence, and it is
    // false.
    bool load(const QString& failTitle, const std::function<void()>& read);

Q_SIGNALS:
    void primaryClicked();
    void secondaryClicked();

public Q_SLOTS:
    void reject() override;

protected:
    // Enables or disables the dialog's own inputs around a write; the buttons are the frame's
    // and follow busy. A dialog names here the inputs a write must not change under it.
    // Nothing by default.
    virtual void setInputsEnabled(bool enabled);

    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Runs `action`; the sentence of what it throws, nothing when it succeeds.
    static std::optional<QString> failureOf(const std::function<void()>& action);
    // How tall the dialog must be at that width to show all it holds.
    int neededHeight(int width) const;
    QPushButton* replaceButton(QPointer<QPushButton>& slot, const QString& text);
    // Lays the buttons along the bottom in their order.
    void orderButtons();
    void refreshButtons();

    ThemedLabel* m_title;
    InfoBar* m_errorBar;
    QScrollArea* m_scroll;
    QWidget* m_footer;
    QPointer<QWidget> m_body;
    QPointer<QPushButton> m_primary;
    QPointer<QPushButton> m_secondary;
    QPointer<QPushButton> m_close;
    SecondaryPlace m_secondaryPlace = SecondaryPlace::afterClose;
    bool m_busy = false;
    bool m_primaryEnabled = true;
};

}  // namespace nivora
