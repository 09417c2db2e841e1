#pragma once

#include "core/widgets/placeholder_page.h"

namespace nivora {

class AppScope;

class ReportsScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit ReportsScreen(AppScope& scope, QWidget* parent = nullptr);
};

}  // namespace nivora
