#pragma once

#include <QHash>
#include <QPointer>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace nivora {

// Keeps the wizard's text boxes in step with its state without fighting the typing: the state
// is replaced on every keystroke and every box is then shown the state's value again. A box
// takes a value only when it differs from the value last shown under the box's key, so typing,
// the cursor and the selection are left alone; a value changed from elsewhere (a row removed,
// the school read from the database, a name trimmed by the controller) replaces the text. A
// box newly made for a key (a row made again) always takes the value.
//
// Keys name the boxes ("name", "phone0", "session1", "class-" + key, ...). One store serves a
// whole wizard page, and lives as long as the page.
class SetupTextControllers {
public:
    void follow(QLineEdit* box, const QString& key, const QString& value);
    void follow(QPlainTextEdit* box, const QString& key, const QString& value);
    // Shows `value` whatever the box holds: the stored value again after a write failed.
    void reset(QLineEdit* box, const QString& key, const QString& value);

private:
    struct Entry {
        QPointer<QWidget> box;
        QString lastValue;
    };

    // True when `box` must be shown `value` now; remembers it as the last value either way.
    bool takes(QWidget* box, const QString& key, const QString& value, const QString& shown);

    QHash<QString, Entry> m_entries;
};

}  // namespace nivora
