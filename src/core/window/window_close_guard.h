#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace nivora {

// Asks before the main window closes while a full-window view (the maximised student
// ledger) is open, since a click on the window's close button is then easily meant for the
// view. The view arms the guard when it opens and disarms it when it closes; nested views
// each arm once. The guard's "Close preview" closes the view that armed it last, through the
// view's own close, whichever page is shown and wherever the keyboard focus is.
class WindowCloseGuard : public QObject {
    Q_OBJECT

public:
    enum class Answer { none, exitProgram, closePreview };

    // Watches `window`'s close requests.
    explicit WindowCloseGuard(QWidget* window);
    ~WindowCloseGuard() override;

    // Arms the guard while `page` is open; "Close preview" runs `close`, which closes the page.
    // A page is armed once however often it asks.
    static void arm(QWidget* page, std::function<void()> close);
    // Disarms what `page` armed; a page that armed nothing changes nothing.
    static void disarm(const QWidget* page);
    static int armCount();
    static bool isArmed() { return armCount() > 0; }

    // Closes the view that armed the guard last; false when none is open.
    static bool closeLastArmed();
    // Closes every armed view shown inside `area` (a page left for another), newest first.
    static void closeArmedIn(const QWidget* area);

    // Tests answer the question instead of a person.
    void setQuestion(std::function<Answer(QWidget* parent)> ask) { m_ask = std::move(ask); }

    static Answer askWithDialog(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    std::function<Answer(QWidget*)> m_ask = &WindowCloseGuard::askWithDialog;
};

}  // namespace nivora
