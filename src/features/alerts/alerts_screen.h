#pragma once

#include "core/widgets/placeholder_page.h"

namespace nivora {

class AppScope;

class AlertsScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit AlertsScreen(AppScope& scope, QWidget* parent = nullptr);
};

}  // namespace nivora
