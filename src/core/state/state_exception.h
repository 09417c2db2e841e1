#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// A provider read in a state it cannot serve: a value the container was never given, or a
// provider that needs itself to build.
class StateException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
