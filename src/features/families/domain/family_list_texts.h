#pragma once

#include "features/families/domain/family_summary.h"

#include <QString>

namespace nivora {

// The words of the families page's list: the count over it and the line under each name.
class FamilyListTexts {
public:
    FamilyListTexts() = delete;

    // "1 family", "0 families", "12 families".
    static QString count(qsizetype families);
    // "1 child" or "3 children" when every child is on the roll (also "0 children"); otherwise
    // "2 of 3 on the roll".
    static QString children(const FamilySummary& summary);
    // The children text and, when the family has a phone, the phone, joined by "  ·  ".
    static QString caption(const FamilySummary& summary);

    // Parts of a secondary line joined as every such line is, empty parts left out.
    static QString joined(const QStringList& parts);
};

}  // namespace nivora
