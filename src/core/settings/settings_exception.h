#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// Settings that were refused before anything was written, such as a number format that
// would give every challan of a month the same number.
class SettingsException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
