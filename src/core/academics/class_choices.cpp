/*
 * Turns classes into picker entries, adding the session to a label where two offered classes would
 * read the same. billable first removes the classes of archived sessions, except the one that must
 * stay.
 */
#include "core/academics/class_choices.h"

#include <QHash>

#include <algorithm>

namespace nivora {

QList<ClassChoice> ClassChoices::of(const QList<SchoolClass>& classes,
                                    const QList<Session>& sessions) {
    // Counts each label over all offered classes; two "Two - A" rows give 2, so both get their
    // session appended.
    QHash<QString, int> readings;
    for (const SchoolClass& schoolClass : classes) {
        ++readings[schoolClass.label()];
    }
    QHash<qint64, QString> sessionNames;
    for (const Session& session : sessions) {
        sessionNames.insert(session.id.value_or(0), session.label());
    }
    QList<ClassChoice> choices;
    choices.reserve(classes.size());
    for (const SchoolClass& schoolClass : classes) {
        QString label = schoolClass.label();
        const QString session = sessionNames.value(schoolClass.sessionId);
        // A class whose session is missing from `sessions` keeps the bare label even when the
        // label is shared.
        if (readings.value(label) > 1 && !session.isEmpty()) {
            label += QStringLiteral(", ") + session;
        }
        choices.append(ClassChoice{schoolClass.id.value_or(0), label});
    }
    return choices;
}

QList<ClassChoice> ClassChoices::billable(const QList<SchoolClass>& classes,
                                          const QList<Session>& sessions,
                                          const QSet<qint64>& archivedSessionIds,
                                          std::optional<qint64> keptClassId) {
    QList<SchoolClass> offered = classes;
    offered.removeIf([&](const SchoolClass& schoolClass) {
        // With no kept class, nullopt never equals a stored id, so every class of an archived
        // session is dropped.
        return archivedSessionIds.contains(schoolClass.sessionId) && schoolClass.id != keptClassId;
    });
    return of(offered, sessions);
}

bool ClassChoices::contains(const QList<ClassChoice>& choices, std::optional<qint64> classId) {
    return std::any_of(choices.cbegin(), choices.cend(),
                       [&](const ClassChoice& choice) { return choice.id == classId; });
}

}  // namespace nivora
