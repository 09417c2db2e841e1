#pragma once

#include "core/state/notifier_provider.h"
#include "features/fees/domain/challan_view.h"

namespace nivora {

// How the fee screen shows its list, as app-wide state: the flat list at start, changed with
// set().
class ChallanViewNotifier : public NotifierProvider<ChallanView> {
public:
    explicit ChallanViewNotifier(QObject* parent = nullptr)
        : NotifierProvider<ChallanView>([] { return ChallanView::list; }, parent) {}
};

}  // namespace nivora
