#pragma once

#include "core/state/provider_base.h"
#include "core/state/provider_context.h"
#include "core/state/state_exception.h"

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace nivora {

// One value of the program's state, built on its first read and kept until invalidate().
// A build that throws keeps its error: read() throws it again until the next invalidation.
// The build function takes a ProviderContext& (to watch the providers it is built from) or
// nothing.
//
// read() returns a reference that lives until the next invalidation; a caller that keeps a
// value longer copies it (repositories and services are therefore held as shared pointers).
template <typename T>
class Provider : public ProviderBase {
public:
    using Build = std::function<T(ProviderContext&)>;

    template <typename Function>
    explicit Provider(Function build, QObject* parent = nullptr)
        : ProviderBase(parent), m_build(wrap(std::move(build))) {}

    const T& read() {
        if (m_value) {
            return *m_value;
        }
        if (m_error) {
            std::rethrow_exception(m_error);
        }
        if (m_building) {
            throw StateException(
                QStringLiteral("A provider was read while it was being built from itself."));
        }
        m_building = true;
        try {
            ProviderContext context(*this);
            m_value.emplace(m_build(context));
        } catch (...) {
            m_building = false;
            m_error = std::current_exception();
            throw;
        }
        m_building = false;
        return *m_value;
    }

    bool hasValue() const { return m_value.has_value(); }

    void invalidate() override {
        dropDependencies();
        m_value.reset();
        m_error = nullptr;
        Q_EMIT changed();
    }

protected:
    // Replaces the value without building, and tells every watcher.
    void store(T value) {
        m_value = std::move(value);
        m_error = nullptr;
        Q_EMIT changed();
    }

private:
    template <typename Function>
    static Build wrap(Function build) {
        if constexpr (std::is_invocable_v<Function&, ProviderContext&>) {
            return Build(std::move(build));
        } else {
            return [build = std::move(build)](ProviderContext&) { return build(); };
        }
    }

    Build m_build;
    std::optional<T> m_value;
    std::exception_ptr m_error;
    bool m_building = false;
};

}  // namespace nivora
