#pragma once

#include <QAbstractButton>
#include <QIcon>

namespace nivora {

// One line of the navigation pane: icon, label and an optional count badge; the selected
// line carries the accent bar at its left edge.
class NavigationItem : public QAbstractButton {
    Q_OBJECT

public:
    NavigationItem(const QIcon& icon, const QString& label, bool selectable,
                   QWidget* parent = nullptr);

    void setBadge(int count);
    int badge() const { return m_badge; }
    bool isSelectable() const { return m_selectable; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_selectable;
    bool m_selected = false;
    bool m_hovered = false;
    int m_badge = 0;
};

}  // namespace nivora
