#pragma once

#include "core/widgets/placeholder_page.h"

namespace nivora {

class AppScope;

class SettingsScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit SettingsScreen(AppScope& scope, QWidget* parent = nullptr);
};

}  // namespace nivora
