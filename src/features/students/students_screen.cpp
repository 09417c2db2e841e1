#include "features/students/students_screen.h"

namespace nivora {

StudentsScreen::StudentsScreen(AppScope&, QWidget* parent)
    : PlaceholderPage(QStringLiteral("Students"),
                      QStringLiteral("The student roster with admissions, edits, promotion and "
                                     "leaving will be kept here."),
                      parent) {}

}  // namespace nivora
