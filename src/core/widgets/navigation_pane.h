#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace nivora {

class NavigationItem;

// The side pane of the application shell: a header with the school's logo and name, the
// page items with optional count badges, and footer items below a separator. Selecting an
// item emits selected(index); footer actions that show no page emit triggered(index).
class NavigationPane : public QWidget {
    Q_OBJECT

public:
    explicit NavigationPane(QWidget* parent = nullptr);

    // Adds a page item; returns its index.
    int addItem(const QIcon& icon, const QString& label);
    // Adds an item under the separator at the bottom; `selectable` items show a page like
    // the items above, others only emit triggered().
    int addFooterItem(const QIcon& icon, const QString& label, bool selectable);

    void setHeader(const QPixmap& logo, const QString& name);
    // Shows `count` as a badge beside the item, or no badge when it is 0.
    void setBadge(int index, int count);
    int badge(int index) const;
    void setItemText(int index, const QString& label);
    void setItemIcon(int index, const QIcon& icon);
    QString itemText(int index) const;
    int count() const { return static_cast<int>(m_items.size()); }

    void setCurrentIndex(int index);
    int currentIndex() const { return m_current; }
    QString headerText() const;

Q_SIGNALS:
    void selected(int index);
    void triggered(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int add(const QIcon& icon, const QString& label, bool selectable, QVBoxLayout* layout);

    QLabel* m_logo = nullptr;
    QLabel* m_name = nullptr;
    QVBoxLayout* m_itemsLayout = nullptr;
    QVBoxLayout* m_footerLayout = nullptr;
    std::vector<NavigationItem*> m_items;
    int m_current = -1;
};

}  // namespace nivora
