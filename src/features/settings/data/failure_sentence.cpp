/*
 * Picks a card's sentence by the error's runtime type: a DatabaseException is put after the
 * prefix, an AppException stands alone, and anything else has the prefix before what().
 */
#include "features/settings/data/failure_sentence.h"

#include "core/database/database_exception.h"

namespace nivora {

QString failureSentence(const std::exception& error, const QString& prefix) {
    // Tested first, so a database error keeps its prefix even if it is also an AppException.
    if (const auto* database = dynamic_cast<const DatabaseException*>(&error)) {
        return prefix + database->message();
    }
    if (const auto* own = dynamic_cast<const AppException*>(&error)) {
        return own->message();
    }
    return prefix + QString::fromUtf8(error.what());
}

}  // namespace nivora
