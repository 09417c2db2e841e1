#include "features/fees/fees_screen.h"

#include "core/widgets/page_stack.h"
#include "features/fees/presentation/fees_page.h"

#include <QVBoxLayout>

namespace nivora {

FeesScreen::FeesScreen(AppScope& scope, QWidget* parent)
    // The page is made on the stack it stands in, so it is styled once.
    : QWidget(parent), m_pages(new PageStack(nullptr, this)), m_page(new FeesPage(scope, m_pages)) {
    m_pages->setRoot(m_page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
}

}  // namespace nivora
