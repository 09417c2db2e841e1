/*
 * Derives a candidate household's suggested name, preferring the name of its existing family.
 */
#include "features/families/domain/family_candidate.h"

namespace nivora {

QString FamilyCandidate::suggestedName() const {
    if (family) {
        return family->name;
    }
    // With no family and no students the name is empty.
    if (students.isEmpty()) {
        return QString();
    }
    return students.constFirst().fatherName() + QStringLiteral(" family");
}

}  // namespace nivora
