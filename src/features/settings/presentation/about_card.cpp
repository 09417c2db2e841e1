/*
 * Builds the About card's body once, in the constructor. The program name, the version from
 * version() and the maker line are stacked with small fixed gaps and no margins.
 */
#include "features/settings/presentation/about_card.h"

#include "core/widgets/themed_label.h"

#include <QVBoxLayout>

namespace nivora {

AboutCard::AboutCard(QWidget* parent) : SectionCard(QStringLiteral("About"), {}, parent) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // Spacing is zero, so the explicit addSpacing gaps alone set the distance between the lines.
    column->setSpacing(0);
    column->addWidget(new ThemedLabel(QStringLiteral("Nivora"), TextStyle::bodyStrong));
    column->addSpacing(2);
    column->addWidget(new ThemedLabel(QStringLiteral("Version ") + version(), TextStyle::caption,
                                      ThemeColor::textSecondary));
    column->addSpacing(6);
    column->addWidget(new ThemedLabel(QStringLiteral("Developed by Tarvex"), TextStyle::body,
                                      ThemeColor::textSecondary));
    setChild(body);
}

}  // namespace nivora
