#pragma once

namespace nivora {

class FeeProviders;

// Run after every fee write: drops every cached fee value, every student's at once, and the
// family values that show fee figures, so each screen showing them reads them again when it
// next looks. The repositories, the fee screen's filters and view, and the print services keep
// their values, so the fee screen keeps its filters and view across every write.
void refreshFees(FeeProviders& fees);

}  // namespace nivora
