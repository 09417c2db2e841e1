#pragma once

#include "core/widgets/placeholder_page.h"

namespace nivora {

class AppScope;

class StudentsScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit StudentsScreen(AppScope& scope, QWidget* parent = nullptr);
};

}  // namespace nivora
