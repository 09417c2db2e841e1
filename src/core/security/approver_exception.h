#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// An approval or a change to the list of approvers that was refused; the message is shown
// to the user unchanged.
class ApproverException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
