#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// A change to the academic structure that was refused before anything was written: a row
// that is no longer there, or a fee change that cannot be applied.
class AcademicsException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
