#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <functional>

namespace nivora::testing {

// Runs `action` and returns the message of the `Exception` it throws; records a failure and
// returns an empty text when it throws nothing.
template <typename Exception>
QString refusalOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& error) {
        return error.message();
    }
    ADD_FAILURE() << "the action was not refused";
    return {};
}

}  // namespace nivora::testing
