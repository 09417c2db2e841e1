#pragma once

#include "core/state/notifier_provider.h"

#include <optional>

namespace nivora {

// The id of the family selected on the Families page, none at start; the page sets it when a
// row is chosen and the family detail clears it after deleting the family.
using SelectedFamilyId = NotifierProvider<std::optional<qint64>>;

}  // namespace nivora
