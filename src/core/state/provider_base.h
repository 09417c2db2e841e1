#pragma once

#include <QMetaObject>
#include <QObject>

#include <utility>
#include <vector>

namespace nivora {

// What every provider has in common, apart from the type of its value: the changed() signal
// that watchers connect to, and the providers it was built from. Templates cannot declare
// signals, so Provider<T> and ProviderFamily<Key, T> derive from this.
class ProviderBase : public QObject {
    Q_OBJECT

public:
    explicit ProviderBase(QObject* parent = nullptr) : QObject(parent) {}

    // Drops what the provider holds, so the next read builds it again, and emits changed().
    virtual void invalidate() = 0;

    // From now until this provider's next invalidation, a change of `dependency` invalidates
    // this provider too. Depending twice on one provider counts once.
    void dependOn(ProviderBase& dependency);

Q_SIGNALS:
    // The value was dropped or replaced; a watcher reads again.
    void changed();

protected:
    // Forgets the providers the last build depended on.
    void dropDependencies();

private:
    std::vector<std::pair<const ProviderBase*, QMetaObject::Connection>> m_dependencies;
};

}  // namespace nivora
