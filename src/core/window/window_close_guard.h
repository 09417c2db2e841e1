#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace nivora {

// Asks before the main window closes while a full-window view (the maximised student
// ledger) is open, since a click on the window's close button is then easily meant for the
// view. The view arms the guard when it opens and disarms it when it closes; nested views
// each arm once.
class WindowCloseGuard : public QObject {
    Q_OBJECT

public:
    enum class Answer { none, exitProgram, closePreview };

    // Watches `window`'s close requests; `closeTopPage` closes the full-window view.
    WindowCloseGuard(QWidget* window, std::function<void()> closeTopPage);
    ~WindowCloseGuard() override;

    static void arm();
    static void disarm();
    static int armCount();
    static bool isArmed() { return armCount() > 0; }

    // Tests answer the question instead of a person.
    void setQuestion(std::function<Answer(QWidget* parent)> ask) { m_ask = std::move(ask); }

    static Answer askWithDialog(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_closeTopPage;
    std::function<Answer(QWidget*)> m_ask = &WindowCloseGuard::askWithDialog;
};

}  // namespace nivora
