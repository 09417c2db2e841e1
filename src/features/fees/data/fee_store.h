#pragma once

#include "core/database/database.h"
#include "core/database/statement.h"
#include "features/fees/domain/fee_write_exception.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace nivora {

// The text of the line that carries a challan's late fee.
inline QString lateFeeDescription() {
    return QStringLiteral("Late fee");
}

// Refuses a fee write with the sentence shown to the office user.
[[noreturn]] inline void refuse(const QString& sentence) {
    throw FeeWriteException(sentence);
}

inline void appendOnce(QList<qint64>& ids, qint64 id) {
    if (!ids.contains(id)) {
        ids.append(id);
    }
}

// The first column of the first row of a statement kept on the connection, 0 when there is
// no row or it is NULL. The statement is reset at once: one left on its row would hold the
// connection's read open.
template <typename... Args>
qint64 keptScalar(Database& database, const QString& sql, const Args&... args) {
    Statement& statement = database.cached(sql);
    statement.bindAll(args...);
    const qint64 value = statement.step() && !statement.isNull(0) ? statement.integer(0) : 0;
    statement.reset();
    return value;
}

// "A", "A and B", or "A, B and C".
inline QString namesJoined(const QStringList& names) {
    if (names.size() <= 1) {
        return names.value(0);
    }
    return names.mid(0, names.size() - 1).join(u", ") + QStringLiteral(" and ") +
           names.constLast();
}

// "receipt R-1", or "receipts and R-3", as a refusal names what must be voided first.
inline QString receiptsNamed(const QStringList& numbers) {
    return (numbers.size() == 1 ? QStringLiteral("receipt ") : QStringLiteral("receipts ")) +
           namesJoined(numbers);
}

// "?, ?, ?": one parameter for each value of an IN list, so ids are bound, never spliced.
inline QString placeholders(qsizetype count) {
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QStringLiteral(", "));
}

// Binds the ids in order, the first to parameter `first`.
inline void bindIds(Statement& statement, const QList<qint64>& ids, int first = 1) {
    for (qsizetype index = 0; index < ids.size(); ++index) {
        statement.bind(first + static_cast<int>(index), ids.at(index));
    }
}

}  // namespace nivora
