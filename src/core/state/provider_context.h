#pragma once

#include "core/state/provider_base.h"

namespace nivora {

// Handed to a provider's build function. watch() reads another provider and makes this one
// depend on it, so a change there rebuilds this one on its next read; read() only reads;
// listen() makes this one depend on another without reading it (a list watched only as the
// sign that its data changed, which would cost a query to read).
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

    void listen(ProviderBase& provider) { m_owner.dependOn(provider); }

private:
    ProviderBase& m_owner;
};

}  // namespace nivora
