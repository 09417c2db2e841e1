#include "features/settings/presentation/coming_card.h"

#include "core/widgets/themed_label.h"

namespace nivora {

ComingCard::ComingCard(const QString& title, const QString& text, QWidget* parent)
    : SectionCard(title, {}, parent) {
    auto* line = new ThemedLabel(text, TextStyle::body, ThemeColor::textSecondary);
    line->setWordWrap(true);
    setChild(line);
}

}  // namespace nivora
