#pragma once

#include "core/widgets/placeholder_page.h"

namespace nivora {

class AppScope;

class DashboardScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit DashboardScreen(AppScope& scope, QWidget* parent = nullptr);
};

}  // namespace nivora
