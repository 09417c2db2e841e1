#include "support/archived_school.h"

#include "core/database/statement.h"

namespace nivora::testing {

ArchivedSchool::ArchivedSchool() {
    const Session current = session;
    const Session older =
        addSession(QStringLiteral("2024-25"), QDate(2024, 4, 1), QDate(2025, 3, 31));
    olderSession = *older.id;

    session = older;
    bill(2025, 3);
    QList<std::pair<qint64, qint64>> owing;
    Statement march = database().prepare(QStringLiteral(
        "SELECT id, balance FROM challan_balances WHERE session_id = ? AND balance > 0"
        " ORDER BY id;"));
    march.bind(1, olderSession);
    while (march.step()) {
        owing.append(
            {march.integer(QStringLiteral("id")), march.integer(QStringLiteral("balance"))});
    }
    for (const auto& [challanId, balance] : owing) {
        marchPayments.append(pay(challanId, Money(balance), QDate(2025, 3, 5),
                                 QStringLiteral("M-%1").arg(marchPayments.size() + 1)));
    }
    archived = archive(olderSession);

    session = current;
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
        labels.insert(choice.id, choice.label);
    }
    return labels;
}

}  // namespace nivora::testing
