#pragma once

#include "core/state/provider_base.h"

#include <QList>
#include <QPointer>

namespace nivora {

// Providers gathered from elsewhere to be invalidated together, in the order they were added.
// It lets one area drop the values of another that it does not know by name (a fee write
// makes the families' dues stale); a provider destroyed meanwhile drops out by itself.
class ProviderList {
public:
    // Adding a provider twice keeps it once, where it was first added.
    void add(ProviderBase& provider) {
        if (!m_providers.contains(&provider)) {
            m_providers.append(&provider);
        }
    }

    void invalidateAll() const {
        // A copy, so a provider added while the others are invalidated waits for the next call.
        const QList<QPointer<ProviderBase>> providers = m_providers;
        for (const QPointer<ProviderBase>& provider : providers) {
            if (provider) {
                provider->invalidate();
            }
        }
    }

private:
    QList<QPointer<ProviderBase>> m_providers;
};

}  // namespace nivora
