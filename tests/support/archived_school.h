#pragma once

#include "core/academics/class_choices.h"
#include "core/database/archived_session.h"
#include "support/fixture_school.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace nivora::testing {

// The fixture school with a finished session behind it, archived through the program's own
// ArchiveService. Session 2024-25 (1 April 2024 to 31 March 2025) billed March 2025 and every
// challan was paid in full on 5 March 2025 (receipts "M-1", "M-2", ...); the session was then
// archived into its own file in the storage folder. The live database then billed April 2025
// under session 2025-26, and Ali paid Rs. 1,000 of his on 6 April 2025 (receipt "A-1").
// A class handed to a form, and the one the form keeps: only one its box offers.
struct ClassChoiceCase {
    const char* what;
    std::optional<qint64> given;
    std::optional<qint64> kept;
};

class ArchivedSchool : public FixtureSchool {
public:
    ArchivedSchool();

    // A "Two - A" in the archived session and one in a new session 2026-27 (1 April 2026 to
    // 31 March 2027), so three classes of three sessions read alike.
    struct AlikeClasses {
        qint64 archivedTwo = 0;
        Session next;
        qint64 nextTwo = 0;
    };
    AlikeClasses addAlikeClasses();
    // The texts of the choices by class id.
    static QMap<qint64, QString> labelsById(const QList<ClassChoice>& choices);

    // The archived session as its record reads back from archived_sessions.
    ArchivedSession archived;
    qint64 olderSession = 0;
    // The payments of March 2025, now only in the archive, in challan order.
    QList<qint64> marchPayments;
    qint64 aprilPayment = 0;
};

}  // namespace nivora::testing
