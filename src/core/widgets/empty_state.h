#pragma once

#include <QIcon>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace nivora {

class IconMark;
class ThemedLabel;

// A centred block for a list or page with nothing to show: the icon in the tertiary colour,
// the title in the strong body style, the message centred in the caption style and the
// secondary colour, and an action below when given (usually a button).
class EmptyState : public QWidget {
    Q_OBJECT

public:
    EmptyState(const QIcon& icon, const QString& title, const QString& message,
               QWidget* parent = nullptr);

    QString title() const;
    QString message() const;
    // The block takes ownership; a new one replaces (and deletes) the old.
    void setAction(QWidget* action);
    QWidget* action() const { return m_action; }

private:
    IconMark* m_icon;
    ThemedLabel* m_title;
    ThemedLabel* m_message;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_action;
};

}  // namespace nivora
