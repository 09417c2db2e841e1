/*
 * All the entry points go through takes(), which records for each key the box and value last
 * offered, and writes text only when the box is new or the value changed and differs from what the
 * box shows.
 */
#include "core/widgets/setup_text_controllers.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace nivora {

bool SetupTextControllers::takes(QWidget* box, const QString& key, const QString& value,
                                 const QString& shown) {
    // operator[] makes an empty entry for an unseen key, so the first call for a key counts as a
    // new box.
    Entry& entry = m_entries[key];
    const bool newBox = entry.box != box;
    const bool changed = entry.lastValue != value;
    entry.box = box;
    entry.lastValue = value;
    // Typing "Ann" gives back value "Ann", already shown, so nothing is written although it
    // changed.
    return (newBox || changed) && shown != value;
}

void SetupTextControllers::follow(QLineEdit* box, const QString& key, const QString& value) {
    if (takes(box, key, value, box->text())) {
        box->setText(value);
    }
}

void SetupTextControllers::reset(QLineEdit* box, const QString& key, const QString& value) {
    // Forgetting the entry makes the box count as new, so any differing value is written.
    m_entries.remove(key);
    follow(box, key, value);
}

void SetupTextControllers::follow(QPlainTextEdit* box, const QString& key, const QString& value) {
    if (takes(box, key, value, box->toPlainText())) {
        box->setPlainText(value);
        // Puts the cursor after the new text, so typing continues at the end.
        box->moveCursor(QTextCursor::End);
    }
}

}  // namespace nivora
