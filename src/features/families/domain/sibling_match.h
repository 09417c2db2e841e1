#pragma once

#include "features/families/domain/family.h"
#include "features/families/domain/match_reason.h"
#include "features/students/domain/student.h"

#include <optional>

namespace nivora {

// A possible sibling of one student, and the family that sibling already belongs to.
struct SiblingMatch {
    Student student;
    MatchReason reason = MatchReason::cnic;
    std::optional<Family> family{};

    bool operator==(const SiblingMatch&) const = default;
};

}  // namespace nivora
