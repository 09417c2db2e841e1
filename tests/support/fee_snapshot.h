#pragma once

#include "core/database/database.h"

#include <QStringList>

namespace nivora::testing {

// Every row of the fee tables as text, for showing that a refused write left nothing behind
// or that an undo put everything back as it was.
struct FeeSnapshot {
    // "table#id: column=value, ...", table by table, each by id.
    QStringList rows;

    // The columns named in `skipped` (such as "updated_at") are left out of every table.
    static FeeSnapshot of(Database& database, const QStringList& skipped = {});
    // The fee tables and the students: all that leaving or passing out may write.
    static FeeSnapshot withStudents(Database& database);
    // The same over the tables named, each by rowid.
    static FeeSnapshot ofTables(Database& database, const QStringList& tables,
                                const QStringList& skipped = {});
    // The same over every table of the database, by name.
    static FeeSnapshot ofEveryTable(Database& database, const QStringList& skipped = {});

    // Lines only in `before` ("- " and the line) and lines only in `after` ("+ "), for a
    // readable failure.
    static QStringList differences(const QStringList& before, const QStringList& after);
};

}  // namespace nivora::testing
