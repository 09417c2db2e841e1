#pragma once

#include <QWidget>

namespace nivora {

class AppScope;
class PageStack;
class ReportsPage;

// The "Owner Reports" page of the shell: the reports page, with the routes over it in which
// its print preview opens.
class ReportsScreen : public QWidget {
    Q_OBJECT

public:
    explicit ReportsScreen(AppScope& scope, QWidget* parent = nullptr);

    ReportsPage* page() const { return m_page; }
    PageStack* pages() const { return m_pages; }

private:
    ReportsPage* m_page;
    PageStack* m_pages;
};

}  // namespace nivora
