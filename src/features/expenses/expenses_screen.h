#pragma once

#include "core/widgets/placeholder_page.h"

namespace nivora {

class AppScope;

class ExpensesScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit ExpensesScreen(AppScope& scope, QWidget* parent = nullptr);
};

}  // namespace nivora
