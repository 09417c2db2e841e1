#pragma once

#include "core/state/provider.h"

#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

namespace nivora {

// One provider per key (a student id, a challan id), each built by the same function from its
// key and kept for the life of the family. Invalidating the family invalidates every member;
// the family's own changed() follows any change of a member, once per change.
template <typename Key, typename T>
class ProviderFamily : public ProviderBase {
public:
    using Build = std::function<T(ProviderContext&, const Key&)>;

    template <typename Function>
    explicit ProviderFamily(Function build, QObject* parent = nullptr)
        : ProviderBase(parent), m_build(wrap(std::move(build))) {}

    // The member for `key`, made on first use.
    Provider<T>& operator()(const Key& key) {
        auto found = m_members.find(key);
        if (found == m_members.end()) {
            auto member = std::make_unique<Provider<T>>(
                [build = m_build, key](ProviderContext& context) { return build(context, key); });
            connect(member.get(), &ProviderBase::changed, this, [this] {
                if (!m_invalidatingAll) {
                    Q_EMIT changed();
                }
            });
            found = m_members.emplace(key, std::move(member)).first;
        }
        return *found->second;
    }

    void invalidate() override {
        m_invalidatingAll = true;
        for (auto& [key, member] : m_members) {
            member->invalidate();
        }
        m_invalidatingAll = false;
        Q_EMIT changed();
    }

private:
    template <typename Function>
    static Build wrap(Function build) {
        if constexpr (std::is_invocable_v<Function&, ProviderContext&, const Key&>) {
            return Build(std::move(build));
        } else {
            return [build = std::move(build)](ProviderContext&, const Key& key) {
                return build(key);
            };
        }
    }

    Build m_build;
    std::map<Key, std::unique_ptr<Provider<T>>> m_members;
    bool m_invalidatingAll = false;
};

}  // namespace nivora
