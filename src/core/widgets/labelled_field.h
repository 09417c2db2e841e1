#pragma once

#include <QWidget>

#include <optional>

namespace nivora {

class ThemedLabel;

// One field of a form: its label above the control and, when a check fails, the message
// under it in red.
class LabelledField : public QWidget {
    Q_OBJECT

public:
    LabelledField(const QString& label, QWidget* field, QWidget* parent = nullptr);

    QWidget* field() const { return m_field; }
    QString label() const;
    // A field whose meaning follows another choice ("Percent" or "Amount").
    void setLabel(const QString& label);
    // Nothing hides the message.
    void setMessage(const std::optional<QString>& message);
    QString message() const;

private:
    ThemedLabel* m_label;
    QWidget* m_field;
    ThemedLabel* m_message;
};

}  // namespace nivora
