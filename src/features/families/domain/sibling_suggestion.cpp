/*
 * Decides whether a child's held discount differs from what its tier suggests.
 */
#include "features/families/domain/sibling_suggestion.h"

namespace nivora {

bool SiblingSuggestion::differs() const {
    if (!suggestsAny()) {
        return current.has_value();
    }
    if (!current) {
        return true;
    }
    // tier is set here, because suggestsAny has already checked it.
    return current->kind != tier->kind || current->value != tier->value || current->coversExtra ||
           current->headIds != headIds;
}

}  // namespace nivora
