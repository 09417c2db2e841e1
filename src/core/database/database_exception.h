#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// A failure reported by SQLite; the message is SQLite's own. Each area turns it into its own
// exception with a prefix that says which action failed.
class DatabaseException : public AppException {
public:
    explicit DatabaseException(const QString& message, int code = 0)
        : AppException(message), m_code(code) {}

    // SQLite's primary result code (SQLITE_CONSTRAINT, SQLITE_BUSY, ...), 0 when not known.
    int code() const { return m_code; }
    // The extended result code, e.g. SQLITE_CONSTRAINT_FOREIGNKEY.
    int extendedCode() const { return m_extendedCode; }
    void setExtendedCode(int code) { m_extendedCode = code; }

    // True when the database refused a write because rows of another table point at the row.
    // SQLite reports a plain reference as SQLITE_CONSTRAINT_FOREIGNKEY, but one declared
    // ON DELETE RESTRICT as SQLITE_CONSTRAINT_TRIGGER with its fixed foreign-key sentence; a
    // trigger's own RAISE gets the same code with another sentence.
    bool isForeignKeyRefusal() const;

private:
    int m_code = 0;
    int m_extendedCode = 0;
};

}  // namespace nivora
