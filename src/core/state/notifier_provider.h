#pragma once

#include "core/state/provider.h"

#include <utility>

namespace nivora {

// A provider whose value can also be replaced from outside: set() stores the new value and
// tells every watcher. Its build gives the value it starts with, and again after an
// invalidation.
template <typename T>
class NotifierProvider : public Provider<T> {
public:
    using Provider<T>::Provider;

    void set(T value) { this->store(std::move(value)); }
};

}  // namespace nivora
