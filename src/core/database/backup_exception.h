#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// A backup or restore step that did not happen; the message says what and why.
class BackupException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
