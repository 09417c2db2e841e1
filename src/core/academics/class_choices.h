#pragma once

#include "core/academics/school_class.h"
#include "core/academics/session.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace nivora {

// One class as a list offers it.
struct ClassChoice {
    qint64 id = 0;
    // "Two - A", or "Two - A, 2025-26" where another class of the list reads the same.
    QString label;

    bool operator==(const ClassChoice&) const = default;
};

// The texts a list of classes is shown by. Classes of different sessions may share a name and
// section; where two offered classes would read alike, each names its session, so the office
// never picks last year's class for this year's by mistake.
class ClassChoices {
public:
    // One choice per class, in the order given; `sessions` name the sessions.
    static QList<ClassChoice> of(const QList<SchoolClass>& classes, const QList<Session>& sessions);
    // The same for the classes a student may be put in: those of the sessions archived are left
    // out, since their months are never billed again, but for `keptClassId` (the class a
    // student already sits in).
    static QList<ClassChoice> billable(const QList<SchoolClass>& classes,
                                       const QList<Session>& sessions,
                                       const QSet<qint64>& archivedSessionIds,
                                       std::optional<qint64> keptClassId = std::nullopt);
    // Whether `classId` is one of `choices`: a form keeps only a class its box can show.
    static bool contains(const QList<ClassChoice>& choices, std::optional<qint64> classId);
};

}  // namespace nivora
