/*
 * Copies a term, replacing its name or period only where the changes hold a value.
 */
#include "core/academics/term.h"

namespace nivora {

Term Term::copyWith(const Changes& changes) const {
    Term copy = *this;
    copy.name = changes.name.value_or(name);
    copy.period = changes.period.value_or(period);
    return copy;
}

}  // namespace nivora
