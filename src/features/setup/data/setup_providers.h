#pragma once

#include "core/academics/academic_maps.h"
#include "core/academics/term.h"
#include "core/state/provider.h"
#include "core/state/provider_family.h"
#include "features/setup/data/setup_controller.h"

#include <QList>

namespace nivora {

class CoreProviders;

// The setup area's providers: the wizard's state and controller, and the terms and the
// per-class months the terms editor and the seasonal months card read (each invalidated by the
// editor that changes it).
class SetupProviders {
public:
    explicit SetupProviders(CoreProviders& core);
    SetupProviders(const SetupProviders&) = delete;
    SetupProviders& operator=(const SetupProviders&) = delete;

    // Lives until invalidated: the wizard page invalidates it each time it opens.
    SetupController setupControllerProvider;
    // Every term of every session.
    Provider<QList<Term>> termListProvider;
    // Per fee head id: class id -> that class's own months for the head.
    ProviderFamily<qint64, MonthMap> feeHeadClassMonthsProvider;
    // Per term id: class id -> that class's own dates for the term.
    ProviderFamily<qint64, PeriodMap> termClassPeriodsProvider;
    // Per term id: class id -> fee head id -> amount.
    ProviderFamily<qint64, FeeGrid> termChargesProvider;
};

}  // namespace nivora
