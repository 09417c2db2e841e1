#pragma once

#include <exception>
#include <functional>

namespace nivora {

// Tells the screens that a write changed their data. The write is done whatever they do with
// the news: a failure there must not read as a write that failed, which the office would then
// make again, so it is let go; each screen shows its own failure when it next reads.
inline void refreshAfterWrite(const std::function<void()>& refresh) {
    try {
        refresh();
    } catch (const std::exception&) {
    }
}

}  // namespace nivora
