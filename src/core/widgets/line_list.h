#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace nivora {

// A column of line widgets that are replaced whole when the list they show changes: a card's
// list, a dialog's schedule, rows or log. The old lines leave the list at once and are deleted
// once the event that led to the change has finished, since it may have come from one of their
// own controls (a switch, a "Record" button, a remove button).
class LineList : public QWidget {
    Q_OBJECT

public:
    explicit LineList(int spacing, QWidget* parent = nullptr);

    // The list takes ownership of the lines.
    void setLines(const QList<QWidget*>& lines);

private:
    int m_spacing;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_lines;
};

}  // namespace nivora
