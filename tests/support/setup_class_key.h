#pragma once

#include "features/setup/domain/setup_state.h"

#include <gtest/gtest.h>

#include <QString>

namespace nivora::testing {

// The key of the wizard's class called `name` now; the test fails when there is none.
inline QString setupClassKey(const SetupState& state, const QString& name) {
    for (const ClassForm& form : state.classes) {
        if (form.name == name) {
            return form.key;
        }
    }
    ADD_FAILURE() << "no class " << name.toStdString();
    return {};
}

}  // namespace nivora::testing
