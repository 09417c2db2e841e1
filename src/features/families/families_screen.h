#pragma once

#include <QWidget>

namespace nivora {

class AppScope;
class FamiliesPage;
class PageStack;

// The "Families" page of the shell: the families page, with the routes over it in which the
// family printouts and the receipt after a family payment open.
class FamiliesScreen : public QWidget {
    Q_OBJECT

public:
    explicit FamiliesScreen(AppScope& scope, QWidget* parent = nullptr);

    FamiliesPage* page() const { return m_page; }
    PageStack* pages() const { return m_pages; }

private:
    FamiliesPage* m_page;
    PageStack* m_pages;
};

}  // namespace nivora
