#pragma once

#include <QWidget>

#include <optional>

namespace nivora {

class ThemedLabel;

// One field of a dialog: its label above the control and, when a check fails, the
// message under it in red.
class LabelledField : public QWidget {
    Q_OBJECT

public:
    LabelledField(const QString& label, QWidget* field, QWidget* parent = nullptr);

    QWidget* field() const { return m_field; }
    // Nothing hides the message.
    void setMessage(const std::optional<QString>& message);
    QString message() const;

private:
    QWidget* m_field;
    ThemedLabel* m_message;
};

}  // namespace nivora
