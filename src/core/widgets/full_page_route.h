#pragma once

#include <QWidget>

#include <functional>

namespace nivora {

// Opens a page over everything else, as a page route: pushed on the page stack the context
// widget is shown in, or, where there is none, in a window of its own over the program's
// window that keeps the rest of the program waiting until it is closed.
class FullPageRoute {
public:
    // How far the page reaches: over the page it is opened from, or over the whole window,
    // the navigation included.
    enum class Over { page, window };

    FullPageRoute() = delete;

    // Takes ownership of `page`; `onClosed` runs once the page has been closed.
    static void push(QWidget* context, QWidget* page, std::function<void()> onClosed = {},
                     Over over = Over::page);
    // Closes the page `push` opened, with any page opened over it: pops it off its stack or
    // closes its window.
    static void close(QWidget* page);
};

}  // namespace nivora
