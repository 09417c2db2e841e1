/*
 * Tells a foreign-key refusal from other constraint failures, matching the RESTRICT case by
 * SQLite's fixed sentence.
 */
#include "core/database/database_exception.h"

#include <sqlite3.h>

namespace nivora {

bool DatabaseException::isForeignKeyRefusal() const {
    return m_extendedCode == SQLITE_CONSTRAINT_FOREIGNKEY ||
           (m_extendedCode == SQLITE_CONSTRAINT_TRIGGER &&
            message() == QLatin1String("FOREIGN KEY constraint failed"));
}

}  // namespace nivora
