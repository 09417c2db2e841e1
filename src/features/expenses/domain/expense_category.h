#pragma once

#include <QString>

#include <optional>

namespace nivora {

// A heading the school's spending is grouped under. Categories are switched inactive, never
// deleted, so past expenses keep their heading.
struct ExpenseCategory {
    // Nothing until the row is written.
    std::optional<qint64> id{};
    QString name{};
    bool isActive = true;
    int sortOrder = 0;

    // The same category with the active flag replaced.
    ExpenseCategory copyWith(bool active) const {
        ExpenseCategory copy = *this;
        copy.isActive = active;
        return copy;
    }

    bool operator==(const ExpenseCategory&) const = default;
};

}  // namespace nivora
