#pragma once

#include <QWidget>

class QStackedWidget;
class QTabBar;

namespace nivora {

// Tabs over the page each one shows: the titles sized to their text without close buttons,
// the chosen one in the text colour over an accent line, the others in the secondary colour,
// on a divider the width of the view. Arrow keys move between tabs when the row has the focus.
class TabView : public QWidget {
    Q_OBJECT

public:
    explicit TabView(QWidget* parent = nullptr);

    // The view takes ownership of `page`; returns the tab's index.
    int addTab(const QString& title, QWidget* page);
    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QString tabTitle(int index) const;
    QWidget* page(int index) const;
    QTabBar* tabBar() const { return m_bar; }

Q_SIGNALS:
    void currentChanged(int index);

private:
    QTabBar* m_bar;
    QStackedWidget* m_pages;
};

}  // namespace nivora
