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
    // The narrowest the column goes: a fixed one gives up width down to it in a narrow grid
    // (and takes it where its width falls short), a flexible one is never given less (the
    // list scrolls sideways first). 0: no least.
    int leastWidth = 0;
    // What a flexible column shows its content whole in, above its least: in a grid without
    // room for every column whole, the columns that need the least more are given it first,
    // and the rest is shared by flex. 0: no such width.
    int wholeWidth = 0;
};

}  // namespace nivora
