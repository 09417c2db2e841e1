#pragma once

namespace nivora {

// How the fee screen shows its list: one flat list (the initial view), or grouped by billing
// month.
enum class ChallanView { list, byMonth };

}  // namespace nivora
