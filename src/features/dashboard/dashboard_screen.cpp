#include "features/dashboard/dashboard_screen.h"

namespace nivora {

DashboardScreen::DashboardScreen(AppScope&, QWidget* parent)
    : PlaceholderPage(QStringLiteral("Dashboard"),
                      QStringLiteral("Collections, outstanding fees, expenses, charts, birthdays "
                                     "and the backup reminder will show here."),
                      parent) {}

}  // namespace nivora
