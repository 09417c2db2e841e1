#include "features/fees/fees_screen.h"

namespace nivora {

FeesScreen::FeesScreen(AppScope&, QWidget* parent)
    : PlaceholderPage(QStringLiteral("Fee Challans"),
                      QStringLiteral("Monthly challans, payments, receipts and the fee desk's "
                                     "dialogs will be worked here."),
                      parent) {}

}  // namespace nivora
