#pragma once

#include "features/setup/domain/class_form.h"
#include "features/setup/domain/fee_head_form.h"
#include "features/setup/domain/session_form.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace nivora {

// What a new school starts from in the setup wizard.
class SetupPresets {
public:
    SetupPresets() = delete;

    // "Play Group" to "Class 12", in the order the wizard lists them.
    static QStringList classNames();
    // The preset classes, each with section A in the first session; "Class 11" and "Class 12"
    // start unticked.
    static QList<ClassForm> classes();
    // The form of one preset class, ticked or not.
    static ClassForm presetClass(const QString& name, bool selected);
    // Tuition, admission, annual and examination fees ticked; five more offered unticked.
    static QList<FeeHeadForm> feeHeads();
    // The session of the school year running on `today`: the year starts in April, so January
    // to March still belong to the year that started the April before.
    static SessionForm defaultSession(const QDate& today);
};

}  // namespace nivora
