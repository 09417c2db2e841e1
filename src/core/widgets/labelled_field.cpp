/*
 * Stacks a label, the given control and a red caption-style message in one column with no margins.
 * setMessage fills the message and shows or hides it, and message() reports its text only while it
 * is visible.
 */
#include "core/widgets/labelled_field.h"

#include "core/widgets/themed_label.h"

#include <QVBoxLayout>

namespace nivora {

LabelledField::LabelledField(const QString& label, QWidget* field, QWidget* parent)
    : QWidget(parent),
      m_label(new ThemedLabel(label, TextStyle::body, ThemeColor::text)),
      m_field(field),
      m_message(new ThemedLabel({}, TextStyle::caption, ThemeColor::red)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_label);
    column->addWidget(field);
    column->addWidget(m_message);
    // Hidden from the start, so a field with no failed check takes no extra height in the column.
    m_message->hide();
}

QString LabelledField::label() const {
    return m_label->text();
}

void LabelledField::setLabel(const QString& label) {
    m_label->setText(label);
}

void LabelledField::setMessage(const std::optional<QString>& message) {
    m_message->setText(message.value_or(QString()));
    m_message->setVisible(message.has_value());
}

QString LabelledField::message() const {
    // Because this checks isVisible, it also returns empty while this field or any ancestor is
    // hidden, not only after setMessage(std::nullopt).
    return m_message->isVisible() ? m_message->text() : QString();
}

}  // namespace nivora
