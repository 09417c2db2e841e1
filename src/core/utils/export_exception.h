#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// A report export that could not be written; the message names the file and the reason.
class ExportException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
