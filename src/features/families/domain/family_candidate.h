#pragma once

#include "features/families/domain/family.h"
#include "features/families/domain/match_reason.h"
#include "features/students/domain/student.h"

#include <QList>
#include <QString>

#include <optional>

namespace nivora {

// Students on the roll who look like one household, earliest admitted first.
struct FamilyCandidate {
    // Two or more.
    QList<Student> students{};
    // cnic when every student shares the first one's father-CNIC key, phone otherwise.
    MatchReason reason = MatchReason::cnic;
    // The one family some of them already belong to; nothing when none has a family.
    std::optional<Family> family{};

    // The family's name, or the first student's father's name followed by " family".
    QString suggestedName() const;

    bool operator==(const FamilyCandidate&) const = default;
};

}  // namespace nivora
