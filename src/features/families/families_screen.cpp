#include "features/families/families_screen.h"

namespace nivora {

FamiliesScreen::FamiliesScreen(AppScope&, QWidget* parent)
    : PlaceholderPage(QStringLiteral("Families"),
                      QStringLiteral("Families of siblings, their dues, payments and sibling "
                                     "discounts will be kept here."),
                      parent) {}

}  // namespace nivora
