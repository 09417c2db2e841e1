#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// An expense, category or schedule write that was refused or failed. The message is the
// sentence shown to the office user unchanged; nothing of the write remains in the database.
class ExpenseWriteException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
