#pragma once

#include "core/database/database.h"
#include "core/database/database_exception.h"
#include "core/database/transaction.h"

#include <QString>

#include <type_traits>

namespace nivora {

// Runs `body` between "BEGIN;" and "COMMIT;" and returns what it returns. Any failure rolls
// the whole write back; a database error then becomes `Exception` with `prefix` followed by
// the database's own message ("Could not generate challans: ..."), and every other failure,
// the area's own refusals included, passes on unchanged.
template <typename Exception, typename Body>
auto writeInTransaction(Database& database, const QString& prefix, Body&& body) {
    try {
        Transaction transaction(database);
        if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
            body();
            transaction.commit();
        } else {
            auto result = body();
            transaction.commit();
            return result;
        }
    } catch (const DatabaseException& error) {
        throw Exception(prefix + error.message());
    }
}

}  // namespace nivora
