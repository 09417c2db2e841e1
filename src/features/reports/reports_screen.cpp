/*
 * Wraps a ReportsPage as the root of a PageStack that fills this widget without margins, so the
 * page's routes open over it.
 */
#include "features/reports/reports_screen.h"

#include "core/widgets/page_stack.h"
#include "features/reports/presentation/reports_page.h"

#include <QVBoxLayout>

namespace nivora {

ReportsScreen::ReportsScreen(AppScope& scope, QWidget* parent)
    : QWidget(parent), m_page(new ReportsPage(scope)), m_pages(new PageStack(m_page)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
}

}  // namespace nivora
