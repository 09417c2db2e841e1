#pragma once

#include "core/academics/months.h"

#include <QtGlobal>

namespace nivora {

class CoreProviders;
class SetupProviders;

// The writes of the seasonal months card: one class given months of its own for a seasonal
// charge, or made to follow the charge again. Written the moment the dialog confirms, and the
// class months of the charge are read again. Failures throw, so the dialog shows the sentence
// and stays open with its choices.
class ClassMonthsEditor {
public:
    ClassMonthsEditor(CoreProviders& core, SetupProviders& setup);

    // An empty set is refused: a class charged in no month would be no different from one
    // whose charge is 0, and would hide that it was ever set.
    void setMonths(qint64 feeHeadId, qint64 classId, const MonthSet& months);
    void followCharge(qint64 feeHeadId, qint64 classId);

private:
    CoreProviders& m_core;
    SetupProviders& m_setup;
};

}  // namespace nivora
