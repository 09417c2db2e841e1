#pragma once

#include "core/database/database.h"
#include "core/database/statement.h"

#include <QString>
#include <QStringList>

namespace nivora::testing {

// Every row of a query, its columns joined by "|" ("NULL" for a null).
inline QStringList queryRows(Database& database, const QString& sql) {
    QStringList values;
    Statement statement = database.prepare(sql);
    while (statement.step()) {
        QStringList columns;
        for (int column = 0; column < statement.columnCount(); ++column) {
            columns << (statement.isNull(column) ? QStringLiteral("NULL") : statement.text(column));
        }
        values << columns.join(QLatin1Char('|'));
    }
    return values;
}

}  // namespace nivora::testing
