#pragma once

#include "core/state/provider_base.h"

namespace nivora {

// Handed to a provider's build function. watch() reads another provider and makes this one
// depend on it, so a change there rebuilds this one on its next read; read() only reads.
class ProviderContext {
public:
    explicit ProviderContext(ProviderBase& owner) : m_owner(owner) {}

    template <typename OtherProvider>
    decltype(auto) watch(OtherProvider& provider) {
        m_owner.dependOn(provider);
        return provider.read();
    }

    template <typename OtherProvider>
    decltype(auto) read(OtherProvider& provider) {
        return provider.read();
    }

private:
    ProviderBase& m_owner;
};

}  // namespace nivora
