#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// A discount that could not be given, changed or ended; the message is shown to the office
// user unchanged.
class ConcessionWriteException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
