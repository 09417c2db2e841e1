#pragma once

#include <QString>

#include <optional>

namespace nivora {

// The filter of the expense list. The default lists every expense.
class ExpenseFilters {
public:
    // What copyWith changes: an absent field keeps the current value, and clearCategory sets
    // the category to none (it wins over a category given with it).
    struct Changes {
        std::optional<qint64> categoryId{};
        bool clearCategory = false;
        std::optional<QString> search{};
    };

    ExpenseFilters() = default;

    // None means every category.
    const std::optional<qint64>& categoryId() const { return m_categoryId; }
    // As typed; the list query trims it. Matches the payee, the notes or the reference.
    const QString& search() const { return m_search; }

    // True when a category is chosen or the search is not empty, blanks included.
    bool isFiltered() const { return m_categoryId.has_value() || !m_search.isEmpty(); }

    ExpenseFilters copyWith(const Changes& changes) const;

    bool operator==(const ExpenseFilters&) const = default;

private:
    std::optional<qint64> m_categoryId{};
    QString m_search{};
};

}  // namespace nivora
