/*
 * Uses the trimmed short code when it has text; otherwise builds a code from the words of the
 * name.
 */
#include "core/academics/fee_code.h"

#include <QRegularExpression>
#include <QStringList>

namespace nivora {

QString feeCodeFor(const QString& name, const QString& shortCode) {
    const QString trimmed = shortCode.trimmed();
    if (!trimmed.isEmpty()) {
        return trimmed.toUpper();
    }
    // Any run of characters other than ASCII letters and digits splits words and is dropped.
    static const QRegularExpression separators(QStringLiteral("[^A-Za-z0-9]+"));
    const QStringList words = name.split(separators, Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return QStringLiteral("-");
    }
    if (words.size() == 1) {
        return words.first().left(2).toUpper();
    }
    QString initials;
    for (const QString& word : words) {
        initials.append(word.at(0));
    }
    return initials.toUpper();
}

}  // namespace nivora
