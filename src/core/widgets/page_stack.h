#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace nivora {

// The page routes of the content area: a root page with full pages pushed over it. The top
// page is shown and takes the keyboard focus; Escape, or the page's own close button calling
// pop(), takes it off again and shows the page under it. The root is never popped.
class PageStack : public QWidget {
    Q_OBJECT

public:
    explicit PageStack(QWidget* root, QWidget* parent = nullptr);

    // Sets the root of a stack made without one. A page made with the stack as its parent
    // and set here is styled once: under the program's style sheet a whole page moved to
    // another parent is styled all over again.
    void setRoot(QWidget* root);

    // The stack takes ownership of `page`; `onPopped` runs once the page has been taken off.
    void push(QWidget* page, std::function<void()> onPopped = {});
    // Takes the top pushed page off; false when only the root is shown.
    bool pop();
    // Takes `page` off with every page pushed over it, top first; false when it is not here.
    bool popThrough(const QWidget* page);
    // The number of pages pushed over the root.
    int depth() const { return static_cast<int>(m_pages.size()); }
    QWidget* root() const { return m_root; }
    QWidget* top() const;

    // The stack that `widget` is shown in, or null.
    static PageStack* of(const QWidget* widget);
    // The stack furthest out that `widget` is shown in (the one over the whole window), or
    // null.
    static PageStack* outermostOf(const QWidget* widget);

Q_SIGNALS:
    void pushed(QWidget* page);
    void popped();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Route {
        QPointer<QWidget> page;
        std::function<void()> onPopped;
    };

    QStackedLayout* m_layout;
    QPointer<QWidget> m_root;
    QList<Route> m_pages;
};

}  // namespace nivora
