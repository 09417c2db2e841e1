#pragma once

#include "core/state/notifier_provider.h"

#include <QString>

namespace nivora {

// The family list's search text, empty at start; the families page's search box sets it on
// every change.
class FamilySearch : public NotifierProvider<QString> {
public:
    explicit FamilySearch(QObject* parent = nullptr)
        : NotifierProvider<QString>([] { return QString(); }, parent) {}
};

}  // namespace nivora
