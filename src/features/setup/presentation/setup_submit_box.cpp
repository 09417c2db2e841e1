/*
 * Accepts Return and Enter so the key stops in this box, turning each fresh press into
 * submitted(); every other key goes to QLineEdit as usual.
 */
#include "features/setup/presentation/setup_submit_box.h"

#include "core/widgets/single_line_arrow_keys.h"

#include <QKeyEvent>

namespace nivora {

SetupSubmitBox::SetupSubmitBox(QWidget* parent) : QLineEdit(parent) {
    SingleLineArrowKeys::wrap(this);
}

void SetupSubmitBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // A held Enter submits once, not once per repeat.
        if (!event->isAutoRepeat()) {
            Q_EMIT submitted();
        }
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace nivora
