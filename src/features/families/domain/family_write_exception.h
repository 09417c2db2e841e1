#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// A family or sibling-discount write that was refused or failed; the message is shown to the
// office user unchanged.
class FamilyWriteException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
