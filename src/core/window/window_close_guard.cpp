/*
 * Keeps a window from closing silently while views such as a print preview are open. One registry
 * of armed views, a function-local static shared by every guard, lists them oldest first, each
 * with the callback that closes it. A view leaves the list when disarmed, when destroyed, or when
 * closed through closeLastArmed or closeArmedIn. Each guard filters Close events on its window
 * and, while armed, asks what to do, then lets the window close, closes the newest armed view, or
 * refuses the close.
 */
#include "core/window/window_close_guard.h"

#include "core/widgets/content_dialog.h"
#include "core/widgets/themed_label.h"

#include <QCloseEvent>
#include <QWidget>

#include <optional>
#include <vector>

namespace nivora {

namespace {

struct Armed {
    const QWidget* page;  // the key, still comparable while the page is being destroyed
    // Becomes null once the page is destroyed, so closeTaken then skips its callback.
    QPointer<QWidget> shown;
    std::function<void()> close;
};

// The open views that armed the guard, oldest first.
std::vector<Armed>& armedViews() {
    // Created on first use and shared by all guards and windows.
    static std::vector<Armed> views;
    return views;
}

// Takes `page` off the list; its close, or nothing when it was not armed.
std::optional<Armed> takeArmed(const QWidget* page) {
    std::vector<Armed>& views = armedViews();
    for (auto view = views.begin(); view != views.end(); ++view) {
        if (view->page == page) {
            // Moved out before erase, which invalidates the iterator and the element.
            Armed taken = std::move(*view);
            views.erase(view);
            return taken;
        }
    }
    return std::nullopt;
}

void closeTaken(std::optional<Armed> taken) {
    // No callback runs for a page already gone or armed without a close.
    if (taken && taken->shown && taken->close) {
        taken->close();
    }
}

}  // namespace

WindowCloseGuard::WindowCloseGuard(QWidget* window) : QObject(window), m_window(window) {
    window->installEventFilter(this);
}

WindowCloseGuard::~WindowCloseGuard() {
    if (m_window) {
        m_window->removeEventFilter(this);
    }
}

void WindowCloseGuard::arm(QWidget* page, std::function<void()> close) {
    if (page == nullptr) {
        return;
    }
    // Arming a page twice keeps the first entry and its callback.
    for (const Armed& view : armedViews()) {
        if (view.page == page) {
            return;
        }
    }
    // The same page is stored twice: as a raw key for lookup and as a tracking pointer for checks.
    armedViews().push_back({page, page, std::move(close)});
    // A view deleted without closing through its own close never keeps the guard armed.
    QObject::connect(page, &QObject::destroyed, [page] { disarm(page); });
}

void WindowCloseGuard::disarm(const QWidget* page) {
    // The entry is dropped without running its close.
    takeArmed(page);
}

int WindowCloseGuard::armCount() {
    return static_cast<int>(armedViews().size());
}

bool WindowCloseGuard::closeLastArmed() {
    if (armedViews().empty()) {
        return false;
    }
    // The entry leaves the list before its close runs, so a close that calls disarm finds nothing
    // left to remove.
    closeTaken(takeArmed(armedViews().back().page));
    return true;
}

void WindowCloseGuard::closeArmedIn(const QWidget* area) {
    if (area == nullptr) {
        return;
    }
    // Newest first: a view opened over another goes before the one under it.
    std::vector<const QWidget*> inside;
    // Pages are collected first and closed afterwards, because takeArmed erases from the vector
    // being walked.
    for (auto view = armedViews().rbegin(); view != armedViews().rend(); ++view) {
        // Matches the area itself or any widget inside it.
        if (view->shown && (view->shown == area || area->isAncestorOf(view->shown))) {
            inside.push_back(view->page);
        }
    }
    for (const QWidget* page : inside) {
        closeTaken(takeArmed(page));
    }
}

WindowCloseGuard::Answer WindowCloseGuard::askWithDialog(QWidget* parent) {
    // A modal dialog on the stack; exec blocks until it is answered.
    ContentDialog question(parent);
    question.setTitle(QStringLiteral("Close the preview, or Nivora?"));
    question.setMaximumDialogWidth(420);
    auto* text = new ThemedLabel(
        QStringLiteral(
            "You are looking at a print preview. Closing the window closes the whole program."),
        TextStyle::body, ThemeColor::text);
    text->setWordWrap(true);
    question.setBody(text);
    question.setCloseButton(QStringLiteral("Cancel"));
    question.setSecondaryButton(QStringLiteral("Exit Nivora"));
    question.setPrimaryButton(QStringLiteral("Close preview"));
    // Stays none when the user cancels or dismisses the dialog some other way.
    Answer answer = Answer::none;
    // The handlers capture by reference and can only fire while exec is running.
    QObject::connect(&question, &ContentDialog::secondaryClicked, &question, [&] {
        answer = Answer::exitProgram;
        question.accept();
    });
    QObject::connect(&question, &ContentDialog::primaryClicked, &question, [&] {
        answer = Answer::closePreview;
        question.accept();
    });
    question.exec();
    return answer;
}

bool WindowCloseGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::Close || !isArmed()) {
        return QObject::eventFilter(watched, event);
    }
    // Asking can run a nested event loop in which the guard may be deleted; if it is, the close is
    // refused.
    const QPointer<WindowCloseGuard> guard(this);
    const Answer answer = m_ask(m_window);
    if (!guard) {
        event->ignore();
        return true;
    }
    switch (answer) {
        case Answer::exitProgram:
            // The event is not ignored, so the window closes.
            return QObject::eventFilter(watched, event);  // let the window close
        case Answer::closePreview:
            // Only the newest armed view closes; the window stays open.
            closeLastArmed();
            break;
        case Answer::none:
            break;
    }
    // Ignoring the Close event and consuming it keeps the window open.
    event->ignore();
    return true;
}

}  // namespace nivora
