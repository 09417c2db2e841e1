#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// A stored date or moment whose text cannot be read back.
class FormatException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
