#include "features/reports/reports_screen.h"

namespace nivora {

ReportsScreen::ReportsScreen(AppScope&, QWidget* parent)
    : PlaceholderPage(QStringLiteral("Owner Reports"),
                      QStringLiteral("The report catalogue over live and archived sessions, with "
                                     "PDF and CSV export, will be here."),
                      parent) {}

}  // namespace nivora
