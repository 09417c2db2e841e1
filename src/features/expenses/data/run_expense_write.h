#pragma once

#include "core/utils/app_exception.h"
#include "features/expenses/domain/expense_write_exception.h"

#include <QString>

#include <exception>

namespace nivora {

// Runs one expense write. The area's own refusals (ExpenseWriteException) pass on unchanged;
// any other failure, a database error included, becomes ExpenseWriteException with `prefix`
// followed by the failure's own words ("Could not save this expense: ...").
template <typename Body>
void runExpenseWrite(const QString& prefix, Body&& body) {
    try {
        body();
    } catch (const ExpenseWriteException&) {
        throw;
    } catch (const AppException& error) {
        throw ExpenseWriteException(prefix + error.message());
    } catch (const std::exception& error) {
        throw ExpenseWriteException(prefix + QString::fromUtf8(error.what()));
    }
}

}  // namespace nivora
