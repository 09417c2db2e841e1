#pragma once

#include "core/widgets/content_dialog.h"
#include "features/settings/data/session_editor.h"

#include <QList>

class QComboBox;
class QLineEdit;

namespace nivora {

class CoreProviders;
class NumberBox;
class ThemedLabel;

// "New session" or "Edit session": the name, the wing, the month and year it starts in with
// the run it gives, and for a new session the session to copy classes and monthly fees from,
// raised by a percentage. It closes, accepted, with the sentence of what it wrote.
class SessionDialog : public ContentDialog {
    Q_OBJECT

public:
    // `sessions` are the sessions there are now, offered as sources of a copy.
    SessionDialog(CoreProviders& core, std::optional<Session> existing,
                  const QList<Session>& sessions, QWidget* parent = nullptr);

    // What was written, once accepted.
    const QString& message() const { return m_message; }
    SessionEditor& editor() { return m_editor; }

    QLineEdit* nameBox() const { return m_name; }
    QComboBox* wingBox() const { return m_wing; }
    QComboBox* monthBox() const { return m_month; }
    NumberBox* yearBox() const { return m_year; }
    ThemedLabel* runLabel() const { return m_run; }
    // Null when editing, or when there is no session to copy from.
    QComboBox* sourceBox() const { return m_source; }
    NumberBox* percentageBox() const { return m_percentage; }

private:
    void save();
    void follow();

    SessionEditor m_editor;
    QList<Session> m_sessions;
    QString m_message;
    QLineEdit* m_name;
    QComboBox* m_wing;
    QComboBox* m_month;
    NumberBox* m_year;
    ThemedLabel* m_run;
    QComboBox* m_source = nullptr;
    QWidget* m_increase = nullptr;
    NumberBox* m_percentage = nullptr;
};

}  // namespace nivora
