#pragma once

namespace nivora {

// The counts of a class pass-out, foreseen or done.
struct PassOutResult {
    // Active students passed out.
    int passed = 0;
    // Challans of later months cancelled, or to be.
    int cancelled = 0;
    // Challans of later months kept because money was paid on them over the counter.
    int kept = 0;

    bool operator==(const PassOutResult&) const = default;
};

}  // namespace nivora
