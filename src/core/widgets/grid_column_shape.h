#pragma once

#include <QString>

#include <optional>

namespace nivora {

// A grid column without its cell builder: what the header and the column widths need.
struct GridColumnShape {
    QString label;
    std::optional<int> width;  // fixed pixels; otherwise a share of the free width
    int flex = 1;
    bool numeric = false;  // label and cells at the right
    int givesWay = 0;      // 0: always shown; otherwise left out of a narrow grid, 1 first
    // The narrowest the column goes: a fixed one gives up width down to it in a narrow grid,
    // a flexible one is never given less (the list scrolls sideways first). 0: no least.
    int leastWidth = 0;
};

}  // namespace nivora
