#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// An amount that cannot be worked with: a result beyond the range of a 64-bit count of paisa,
// or a number that is not finite. Amounts of a school stay far inside the range, so this
// means bad input or a fault, never a figure to show silently wrong.
class MoneyException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
