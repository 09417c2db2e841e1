/*
 * Puts the students page at the bottom of a page stack, and lets that stack fill this widget with
 * no margins.
 */
#include "features/students/students_screen.h"

#include "core/widgets/page_stack.h"
#include "features/students/presentation/students_page.h"

#include <QVBoxLayout>

namespace nivora {

StudentsScreen::StudentsScreen(AppScope& scope, QWidget* parent)
    : QWidget(parent), m_page(new StudentsPage(scope)), m_pages(new PageStack(m_page)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
}

}  // namespace nivora
