#pragma once

#include <QString>

#include <optional>

namespace nivora {

// One labelled phone number of the school's letterhead.
struct SchoolPhone {
    // What the number is (office, principal and the like); may be empty.
    QString label;
    // The number as typed.
    QString number;

    struct Changes {
        std::optional<QString> label{};
        std::optional<QString> number{};
    };

    // The number alone when the trimmed label is empty, else "Office: 0300-1234567".
    QString display() const;
    // A copy with the given fields replaced.
    SchoolPhone copyWith(const Changes& changes) const;

    bool operator==(const SchoolPhone&) const = default;
};

}  // namespace nivora
