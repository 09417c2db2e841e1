/*
 * Totals a household's dues by summing each child's figure with Money::sum over the children list,
 * so an empty list gives zero for every total.
 */
#include "features/families/domain/family_dues.h"

namespace nivora {

Money FamilyDues::thisMonth() const {
    return Money::sum(children, &ChildDues::thisMonth);
}

Money FamilyDues::earlier() const {
    return Money::sum(children, &ChildDues::earlier);
}

Money FamilyDues::ahead() const {
    return Money::sum(children, &ChildDues::ahead);
}

Money FamilyDues::advance() const {
    return Money::sum(children, &ChildDues::advance);
}

Money FamilyDues::total() const {
    return Money::sum(children, &ChildDues::total);
}

}  // namespace nivora
