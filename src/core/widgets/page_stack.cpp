/*
 * Holds a root widget at index 0 of a stacked layout, with pushed pages above it, and keeps a
 * parallel list of routes that records each page and its pop callback. push adds and shows a page.
 * pop removes the last page, shows the one below and then runs the callback. popThrough repeats
 * pop down to a given page. The static lookups walk the parent chain to find enclosing stacks.
 */
#include "core/widgets/page_stack.h"

#include <QKeyEvent>
#include <QStackedLayout>

#include <algorithm>

namespace nivora {

PageStack::PageStack(QWidget* root, QWidget* parent)
    : QWidget(parent), m_layout(new QStackedLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    setRoot(root);
}

void PageStack::setRoot(QWidget* root) {
    // A null root is ignored, and the root is set only once.
    if (root == nullptr || m_root) {
        return;
    }
    m_root = root;
    // Index 0 keeps the root below every pushed page.
    m_layout->insertWidget(0, root);
    // A page pushed before the root was set stays on screen.
    if (m_pages.isEmpty()) {
        m_layout->setCurrentWidget(root);
    }
}

void PageStack::push(QWidget* page, std::function<void()> onPopped) {
    m_pages.append(Route{page, std::move(onPopped)});
    m_layout->addWidget(page);
    m_layout->setCurrentWidget(page);
    page->setFocus(Qt::OtherFocusReason);
    Q_EMIT pushed(page);
}

bool PageStack::pop() {
    if (m_pages.isEmpty()) {
        return false;
    }
    Route route = m_pages.takeLast();
    // QPointer turns null if the page was deleted elsewhere; only the route is dropped then.
    if (route.page) {
        m_layout->removeWidget(route.page);
        route.page->hide();
        // deleteLater lets code still running on the page, such as its own close button, finish
        // first.
        route.page->deleteLater();
    }
    if (QWidget* shown = top()) {
        m_layout->setCurrentWidget(shown);
        shown->setFocus(Qt::OtherFocusReason);
    }
    // The callback runs after the page below is shown and focused, so it sees the new top.
    if (route.onPopped) {
        route.onPopped();
    }
    Q_EMIT popped();
    return true;
}

bool PageStack::popThrough(const QWidget* page) {
    // Checked first so that a page not in the stack does not empty it.
    const bool here = std::any_of(m_pages.cbegin(), m_pages.cend(),
                                  [page](const Route& route) { return route.page == page; });
    if (!here) {
        return false;
    }
    while (!m_pages.isEmpty()) {
        const bool last = m_pages.last().page == page;
        pop();
        if (last) {
            break;
        }
    }
    return true;
}

QWidget* PageStack::top() const {
    return m_pages.isEmpty() ? m_root.data() : m_pages.last().page.data();
}

PageStack* PageStack::of(const QWidget* widget) {
    // Starts at the parent, so a stack passed in finds the stack around it; outermostOf relies on
    // this to climb outwards.
    for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent;
         parent = parent->parentWidget()) {
        if (auto* stack = qobject_cast<PageStack*>(parent)) {
            return stack;
        }
    }
    return nullptr;
}

PageStack* PageStack::outermostOf(const QWidget* widget) {
    PageStack* outermost = nullptr;
    for (PageStack* stack = of(widget); stack != nullptr; stack = of(stack)) {
        outermost = stack;
    }
    return outermost;
}

void PageStack::keyPressEvent(QKeyEvent* event) {
    // Unhandled keys go to the base class, which ignores them so the parent can take them.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && pop()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace nivora
