/*
 * push puts the page on a PageStack when it finds one: the nearest stack, or the outermost for
 * Over::window. Otherwise it builds an application-modal window of its own that deletes itself on
 * close. That window carries a dynamic property, so close can tell it apart from any other
 * top-level window the page sits in. In the fallback, onClosed is tied to the window's
 * destruction.
 */
#include "core/widgets/full_page_route.h"

#include "core/widgets/page_stack.h"

#include <QPointer>
#include <QVBoxLayout>

namespace nivora {

namespace {

// Dynamic property that marks windows made by push, checked in close.
const char* const routeWindowProperty = "nivoraFullPageRoute";

}  // namespace

void FullPageRoute::push(QWidget* context, QWidget* page, std::function<void()> onClosed,
                         Over over) {
    if (PageStack* stack =
            over == Over::window ? PageStack::outermostOf(context) : PageStack::of(context)) {
        stack->push(page, std::move(onClosed));
        return;
    }
    // Parenting to the context's top-level window keeps the new window over the program; without a
    // context it has no parent.
    QWidget* program = context ? context->window() : nullptr;
    auto* window = new QWidget(program, Qt::Window);
    window->setProperty(routeWindowProperty, true);
    // Deleted on close, which destroys the page inside it and emits destroyed for onClosed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    window->setWindowTitle(page->windowTitle());
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    if (onClosed) {
        // Runs when the window object is destroyed, which closing triggers through
        // WA_DeleteOnClose.
        QObject::connect(window, &QObject::destroyed,
                         [onClosed = std::move(onClosed)] { onClosed(); });
    }
    if (program) {
        // Covers the program window exactly; with no program window it falls back to 1000×760.
        window->setGeometry(program->geometry());
    } else {
        window->resize(1000, 760);
    }
    window->show();
    page->setFocus(Qt::OtherFocusReason);
}

void FullPageRoute::close(QWidget* page) {
    if (PageStack* stack = PageStack::of(page); stack && stack->popThrough(page)) {
        return;
    }
    QWidget* window = page->window();
    // Closes only a window other than the page itself that push has marked, so other top-level
    // windows the page sits in are left open.
    if (window != page && window->property(routeWindowProperty).toBool()) {
        window->close();
    }
}

}  // namespace nivora
