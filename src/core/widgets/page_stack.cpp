#include "core/widgets/page_stack.h"

#include <QKeyEvent>
#include <QStackedLayout>

namespace nivora {

PageStack::PageStack(QWidget* root, QWidget* parent)
    : QWidget(parent), m_layout(new QStackedLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    setRoot(root);
}

void PageStack::setRoot(QWidget* root) {
    if (root == nullptr || m_root) {
        return;
    }
    m_root = root;
    m_layout->insertWidget(0, root);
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
    if (route.page) {
        m_layout->removeWidget(route.page);
        route.page->hide();
        route.page->deleteLater();
    }
    if (QWidget* shown = top()) {
        m_layout->setCurrentWidget(shown);
        shown->setFocus(Qt::OtherFocusReason);
    }
    if (route.onPopped) {
        route.onPopped();
    }
    Q_EMIT popped();
    return true;
}

QWidget* PageStack::top() const {
    return m_pages.isEmpty() ? m_root.data() : m_pages.last().page.data();
}

PageStack* PageStack::of(const QWidget* widget) {
    for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent;
         parent = parent->parentWidget()) {
        if (auto* stack = qobject_cast<PageStack*>(parent)) {
            return stack;
        }
    }
    return nullptr;
}

void PageStack::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && pop()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace nivora
