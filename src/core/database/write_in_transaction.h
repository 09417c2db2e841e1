#pragma once

#include "core/database/database.h"
#include "core/database/database_exception.h"
#include "core/database/transaction.h"

#include <QString>

#include <concepts>
#include <type_traits>
#include <utility>

namespace nivora {

// Runs `body` as one write between "BEGIN;" and "COMMIT;" (a savepoint when a write is already
// open) and returns what it returns. Any failure rolls the whole write back; a database error
// then becomes the area's `Exception` with the sentence `explain` words from it, and every other
// failure, the area's own refusals included, passes on unchanged. This is the one place where
// an area's write meets a database error, so no raw SQLite text reaches a person without the
// area's sentence in front of it.
template <typename Exception, typename Explain, typename Body>
requires std::invocable<Explain&, const DatabaseException&>
auto writeInTransaction(Database& database, Explain&& explain, Body&& body) {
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
        throw Exception(explain(error));
    }
}

// The usual form: the area's sentence in front of the database's own message
// ("Could not generate challans: ...").
template <typename Exception, typename Body>
auto writeInTransaction(Database& database, const QString& prefix, Body&& body) {
    return writeInTransaction<Exception>(
        database, [&prefix](const DatabaseException& error) { return prefix + error.message(); },
        std::forward<Body>(body));
}

}  // namespace nivora
