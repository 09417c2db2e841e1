/*
 * Builds the placeholder page as one column: the title in the theme's title font, the description
 * wrapped under it, and a stretch below that keeps both at the top.
 */
#include "core/widgets/placeholder_page.h"

#include "core/theme/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace nivora {

PlaceholderPage::PlaceholderPage(const QString& title, const QString& description,
                                 QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    // Same padding as ProviderPage: 32 at the sides, 28 at top and bottom.
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(8);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    heading->setFont(AppTheme::current().font(TextStyle::title));
    auto* line = new QLabel(description, this);
    line->setObjectName(QStringLiteral("pageDescription"));
    line->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(line);
    layout->addStretch(1);
}

}  // namespace nivora
