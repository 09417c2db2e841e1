#pragma once

#include "core/widgets/section_card.h"

namespace nivora {

// "About": the program's name, version and maker.
class AboutCard : public SectionCard {
    Q_OBJECT

public:
    explicit AboutCard(QWidget* parent = nullptr);

    static QString version() { return QStringLiteral("1.5.0"); }
};

}  // namespace nivora
