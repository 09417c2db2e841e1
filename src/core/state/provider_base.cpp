#include "core/state/provider_base.h"

#include <algorithm>

namespace nivora {

void ProviderBase::dependOn(ProviderBase& dependency) {
    const bool known = std::any_of(m_dependencies.begin(), m_dependencies.end(),
                                   [&](const auto& entry) { return entry.first == &dependency; });
    if (known) {
        return;
    }
    // With this object as the context, the connection ends by itself when either side is
    // destroyed.
    const QMetaObject::Connection connection =
        connect(&dependency, &ProviderBase::changed, this, [this] { invalidate(); });
    m_dependencies.emplace_back(&dependency, connection);
}

void ProviderBase::dropDependencies() {
    for (const auto& [dependency, connection] : m_dependencies) {
        disconnect(connection);
    }
    m_dependencies.clear();
}

}  // namespace nivora
