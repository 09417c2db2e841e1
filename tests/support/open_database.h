#pragma once

#include "core/database/app_database.h"
#include "core/database/database.h"
#include "support/temp_folder.h"

#include <QString>

namespace nivora::testing {

// A storage folder of its own holding the program's database, opened as start-up opens it
// (foreign keys on, the latest schema).
class OpenDatabase {
public:
    OpenDatabase() : m_app(m_folder.path()) { m_app.open(); }

    Database& database() { return m_app.open(); }
    QString folder() const { return m_folder.path(); }

    // Closes the connection and opens the file again as start-up opens it, in the same
    // object, so every repository that holds the connection carries on over the new one.
    void reopen() {
        Database& connection = m_app.open();
        const QString path = connection.path();
        connection.close();
        connection = AppDatabase::openAt(path);
    }

    // The rows of a one-column query, as texts ("NULL" for a null), for comparing tables.
    template <typename... Args>
    QStringList column(const QString& sql, const Args&... args) {
        QStringList values;
        Statement rows = database().prepare(sql);
        rows.bindAll(args...);
        while (rows.step()) {
            values.append(rows.isNull(0) ? QStringLiteral("NULL") : rows.text(0));
        }
        return values;
    }

private:
    TempFolder m_folder;
    AppDatabase m_app;
};

}  // namespace nivora::testing
