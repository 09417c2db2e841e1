#include "features/alerts/alerts_screen.h"

namespace nivora {

AlertsScreen::AlertsScreen(AppScope&, QWidget* parent)
    : PlaceholderPage(
          QStringLiteral("Alerts"),
          QStringLiteral(
              "Students with overdue fees, by how long they are overdue, will be listed here."),
          parent) {}

}  // namespace nivora
