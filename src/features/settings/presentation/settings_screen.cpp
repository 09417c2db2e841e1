#include "features/settings/presentation/settings_screen.h"

namespace nivora {

SettingsScreen::SettingsScreen(AppScope&, QWidget* parent)
    : PlaceholderPage(QStringLiteral("Settings"),
                      QStringLiteral("The school profile, sessions and terms, fees and printing, "
                                     "expenses, data and backups will be set here."),
                      parent) {}

}  // namespace nivora
