#pragma once

#include <QString>

#include <optional>

namespace nivora {

// One household: one row of the families table. The stamps and the sibling basis stay in
// the table; the family repository and the sibling repository keep them.
struct Family {
    // Nothing for a family not stored yet.
    std::optional<qint64> id{};
    // Never blank once stored.
    QString name{};
    std::optional<QString> guardianName{};
    // As typed, in any grouping; compared through matchKey.
    std::optional<QString> guardianCnic{};
    // The household phone as typed.
    std::optional<QString> phone{};
    std::optional<QString> address{};
    std::optional<QString> notes{};

    bool operator==(const Family&) const = default;
};

}  // namespace nivora
