#pragma once

#include "core/widgets/placeholder_page.h"

namespace nivora {

class AppScope;

class FeesScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit FeesScreen(AppScope& scope, QWidget* parent = nullptr);
};

}  // namespace nivora
