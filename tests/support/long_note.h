#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace nivora::testing {

// A note typed where no box limits its length (a reason, a description, a name): the words
// "w0001 w0002 ..." up to `count`, each its own, so that a test can tell which were printed.
inline QString longNote(int count) {
    QStringList words;
    for (int index = 1; index <= count; ++index) {
        words.append(QStringLiteral("w%1").arg(index, 4, 10, QLatin1Char('0')));
    }
    return words.join(QLatin1Char(' '));
}

// The numbers of the note's words that `text` does not hold, each after the one before it.
inline QList<int> missingWords(const QString& text, int count) {
    QList<int> missing;
    qsizetype at = 0;
    for (int index = 1; index <= count; ++index) {
        const qsizetype found =
            text.indexOf(QStringLiteral("w%1").arg(index, 4, 10, QLatin1Char('0')), at);
        if (found < 0) {
            missing.append(index);
        } else {
            at = found;
        }
    }
    return missing;
}

}  // namespace nivora::testing
