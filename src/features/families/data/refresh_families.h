#pragma once

namespace nivora {

class FamilyProviders;

// Run after every family write: drops, in this order, the family list, every family's dues,
// record, members and review, the school-wide reviews, and the student roster (which shows
// each student's family, and whose change makes both reviews run again). The stores, the
// search text, the selection and the sibling rule keep their values.
void refreshFamilies(FamilyProviders& families);

}  // namespace nivora
