#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// An upgrade step that would leave the database inconsistent; the step was rolled back.
class MigrationException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
