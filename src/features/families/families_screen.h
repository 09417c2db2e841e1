#pragma once

#include "core/widgets/placeholder_page.h"

namespace nivora {

class AppScope;

class FamiliesScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit FamiliesScreen(AppScope& scope, QWidget* parent = nullptr);
};

}  // namespace nivora
