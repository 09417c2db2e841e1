#pragma once

#include "core/widgets/section_card.h"

namespace nivora {

// The place of a card whose editor is not in this version yet: its title and a line saying
// what it will hold and where that is kept meanwhile. It offers no button.
class ComingCard : public SectionCard {
    Q_OBJECT

public:
    ComingCard(const QString& title, const QString& text, QWidget* parent = nullptr);
};

}  // namespace nivora
