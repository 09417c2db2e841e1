#pragma once

#include "core/money.h"
#include "features/fees/domain/concession_source.h"

#include <QString>

#include <optional>

namespace nivora {

// The part of one discount that came off one challan line, as challan_concessions keeps it.
// The line keeps its own copy, so the share outlives a discount that is later changed or
// deleted.
struct ConcessionShare {
    // Nothing when the discount had no id.
    std::optional<qint64> concessionId{};
    ConcessionSource source = ConcessionSource::manual;
    std::optional<QString> reason{};
    Money amount{};

    bool operator==(const ConcessionShare&) const = default;
};

}  // namespace nivora
