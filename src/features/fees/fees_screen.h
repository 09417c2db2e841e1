#pragma once

#include <QWidget>

namespace nivora {

class AppScope;
class FeesPage;
class PageStack;

// The "Fee Challans" page of the shell: the fee challans page, with the routes over it in
// which the challan and receipt previews open as full pages inside the content area.
class FeesScreen : public QWidget {
    Q_OBJECT

public:
    explicit FeesScreen(AppScope& scope, QWidget* parent = nullptr);

    FeesPage* page() const { return m_page; }
    PageStack* pages() const { return m_pages; }

private:
    PageStack* m_pages;
    FeesPage* m_page;
};

}  // namespace nivora
