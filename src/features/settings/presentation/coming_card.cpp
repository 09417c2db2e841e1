/*
 * Builds the placeholder card by handing its title and text to SectionCard unchanged.
 */
#include "features/settings/presentation/coming_card.h"

namespace nivora {

ComingCard::ComingCard(const QString& title, const QString& text, QWidget* parent)
    : SectionCard(title, text, parent) {}

}  // namespace nivora
