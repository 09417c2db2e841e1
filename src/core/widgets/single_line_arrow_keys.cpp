#include "core/widgets/single_line_arrow_keys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace nivora {

namespace {

bool movesByLineOrPage(const QKeyEvent& event) {
    const Qt::KeyboardModifiers others =
        event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (others != Qt::NoModifier) {
        return false;
    }
    switch (event.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

}  // namespace

SingleLineArrowKeys::SingleLineArrowKeys(QLineEdit* box) : QObject(box) {
    box->installEventFilter(this);
}

bool SingleLineArrowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (movesByLineOrPage(*key)) {
            // Kept from the box and left unaccepted, so the application passes it on to the
            // box's parents as a key the box did not handle.
            key->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace nivora
