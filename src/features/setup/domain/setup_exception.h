#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// A step of the setup wizard that could not be written; nothing of that step was kept.
class SetupException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
