#pragma once

#include "core/utils/run_area_write.h"
#include "features/expenses/domain/expense_write_exception.h"

#include <QString>

#include <utility>

namespace nivora {

// Runs one expense write. The area's own refusals (ExpenseWriteException) pass on unchanged;
// any other failure, a database error included, becomes ExpenseWriteException with `prefix`
// followed by the failure's own words ("Could not save this expense: ...").
template <typename Body>
void runExpenseWrite(const QString& prefix, Body&& body) {
    runAreaWrite<ExpenseWriteException>(prefix, std::forward<Body>(body));
}

}  // namespace nivora
