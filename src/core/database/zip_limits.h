#pragma once

#include <QString>

#include <functional>
#include <limits>

namespace nivora {

// The most bytes that decoding a ZIP may produce. A ZIP states the sizes of its entries, but
// those figures are the ZIP's own claim: the bytes are counted as they come out, so a small
// file that unpacks to gigabytes stops at the limit instead of filling the memory.
struct ZipLimits {
    // The most bytes the entry of this name may hold; no limit when empty.
    std::function<qint64(const QString& name)> entryBytes;
    // The most bytes all entries together may hold.
    qint64 totalBytes = std::numeric_limits<qint64>::max();
};

}  // namespace nivora
