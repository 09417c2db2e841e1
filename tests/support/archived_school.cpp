/*
 * Builds the archived fixture on top of the fixture school. The constructor adds the older session
 * and archives it before billing April 2025, so April's challans and Ali's payment stay in the
 * live database. addAlikeClasses and labelsById serve tests of class choices across sessions.
 */
#include "support/archived_school.h"

namespace nivora::testing {

ArchivedSchool::ArchivedSchool() {
    const OlderSession older = addOlderSession();
    olderSession = older.id;
    marchPayments = older.marchPayments;
    archived = archive(olderSession);

    bill(2025, 4);
    aprilPayment =
        pay(challanOf(ali, 2025, 4).id, rupees(1000), QDate(2025, 4, 6), QStringLiteral("A-1"));
}

ArchivedSchool::AlikeClasses ArchivedSchool::addAlikeClasses() {
    AlikeClasses alike;
    alike.archivedTwo = addClass(QStringLiteral("Two"), QStringLiteral("A"), olderSession);
    alike.next = addSession(QStringLiteral("2026-27"), QDate(2026, 4, 1), QDate(2027, 3, 31));
    alike.nextTwo = addClass(QStringLiteral("Two"), QStringLiteral("A"), *alike.next.id);
    return alike;
}

QMap<qint64, QString> ArchivedSchool::labelsById(const QList<ClassChoice>& choices) {
    QMap<qint64, QString> labels;
    for (const ClassChoice& choice : choices) {
        // If an id comes twice, the later label wins, because QMap::insert replaces the earlier
        // one.
        labels.insert(choice.id, choice.label);
    }
    return labels;
}

}  // namespace nivora::testing
