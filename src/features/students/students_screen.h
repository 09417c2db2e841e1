#pragma once

#include <QWidget>

namespace nivora {

class AppScope;
class PageStack;
class StudentsPage;

// The "Students" page of the shell: the students page, with the routes over it in which the
// print previews and the full-page ledger open.
class StudentsScreen : public QWidget {
    Q_OBJECT

public:
    explicit StudentsScreen(AppScope& scope, QWidget* parent = nullptr);

    StudentsPage* page() const { return m_page; }
    PageStack* pages() const { return m_pages; }

private:
    StudentsPage* m_page;
    PageStack* m_pages;
};

}  // namespace nivora
