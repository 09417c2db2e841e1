#pragma once

#include "core/state/notifier_provider.h"

#include <optional>

namespace nivora {

// The id of the student selected on the Students page, none at start; screens set it
// directly (a roster click, an alert, a new admission) and clear it after a delete.
using SelectedStudentId = NotifierProvider<std::optional<qint64>>;

}  // namespace nivora
