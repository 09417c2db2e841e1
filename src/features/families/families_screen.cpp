/*
 * Hosts the families page as the base of a PageStack that fills the widget from edge to edge.
 */
#include "features/families/families_screen.h"

#include "core/widgets/page_stack.h"
#include "features/families/presentation/families_page.h"

#include <QVBoxLayout>

namespace nivora {

FamiliesScreen::FamiliesScreen(AppScope& scope, QWidget* parent)
    : QWidget(parent), m_page(new FamiliesPage(scope)), m_pages(new PageStack(m_page)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
}

}  // namespace nivora
