/*
 * Marks the family feature's cached reads, and the student list reached through the student
 * providers, stale, so each is read from the store again when next asked for.
 */
#include "features/families/data/refresh_families.h"

#include "features/families/data/family_providers.h"
#include "features/students/data/student_providers.h"

namespace nivora {

void refreshFamilies(FamilyProviders& families) {
    families.familyListProvider.invalidate();
    families.familyDuesProvider.invalidate();
    families.familyProvider.invalidate();
    families.familyMembersProvider.invalidate();
    families.siblingReviewProvider.invalidate();
    families.siblingReviewsProvider.invalidate();
    families.m_students.studentListProvider.invalidate();
}

}  // namespace nivora
