#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// A student write that was refused or failed; the message is shown to the user unchanged.
class StudentWriteException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
