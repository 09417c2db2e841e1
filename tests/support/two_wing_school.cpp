/*
 * Builds a two-wing school through the program's own controllers and editors, then lets tests look
 * up classes and compare every table row against an earlier snapshot. The constructor runs the
 * setup wizard first, since the Boys session only exists once `finish()` succeeds. It then edits
 * that session's wing, copies it into a Girls session and gives the Girls their own term charge
 * and class months. `changesBesides` diffs a table snapshot taken with `everyRow()` against the
 * tables now.
 */
#include "support/two_wing_school.h"

#include "app/app_scope.h"
#include "core/academics/academics_repository.h"
#include "core/core_providers.h"
#include "features/settings/data/session_editor.h"
#include "features/setup/data/class_months_editor.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/data/terms_editor.h"
#include "features/students/data/student_providers.h"
#include "features/students/data/student_repository.h"
#include "support/fee_snapshot.h"
#include "support/setup_class_key.h"

#include <gtest/gtest.h>

namespace nivora::testing {

namespace {

const QString sportsFee = QStringLiteral("Sports Fee");
const QString examinationFee = QStringLiteral("Examination Fee");

// Matches fee heads by name alone, with no session in the query.
qint64 feeHeadId(AppScope& scope, const QString& name) {
    return scope.core().database().scalar(
        QStringLiteral("SELECT id FROM fee_heads WHERE name = ?;"), name);
}

}  // namespace

TwoWingSchool::TwoWingSchool(AppScope& scope) : m_scope(scope) {
    runWizard();
    CoreProviders& core = m_scope.core();
    const QList<Session> sessions = core.academicsRepositoryProvider.read()->sessions();
    EXPECT_EQ(sessions.size(), 1);
    // With no session the constructor stops here, leaving both ids at 0, rather than calling
    // `front()` on an empty list.
    if (sessions.isEmpty()) {
        return;
    }
    m_boys = *sessions.front().id;

    // Settings, Sessions: the year gets its wing, and the second wing a year of its own with
    // the first wing's classes and monthly fees, half as much again.
    SessionEditor naming(core, sessions.front(), std::nullopt);
    naming.setWing(QStringLiteral("Boys"));
    naming.save();
    // With no session given, the editor creates a new year rather than editing one; `setSource`
    // and `setPercentage` copy the Boys' classes and monthly fees. For example, a tuition of 1,000
    // becomes 1,500, and Class 3's 1,001 becomes 1,502.
    SessionEditor adding(core, std::nullopt, std::nullopt);
    adding.setName(QStringLiteral("2025-26"));
    adding.setWing(QStringLiteral("Girls"));
    adding.setStartMonth(4);
    adding.setStartYear(2025);
    adding.setSource(m_boys);
    adding.setPercentage(50);
    EXPECT_EQ(adding.save(),
              QStringLiteral("Created 2025-26 (Girls) with 13 classes copied over, fees up 50%."));
    // The Girls session is the only one given that wing, so this finds its id.
    m_girls = core.database().scalar(QStringLiteral("SELECT id FROM sessions WHERE wing = ?;"),
                                     QStringLiteral("Girls"));

    SetupProviders& setup = m_scope.setup();
    // The Girls get an examination charge of 1,200 and sports months 7 and 8. The Boys have 800
    // and months 5 and 6, so a test can tell from a charge which wing it came from.
    addTermCharge(m_girls, QStringLiteral("Class 1"), QStringLiteral("1200"));
    ClassMonthsEditor(core, setup)
        .setMonths(feeHeadId(m_scope, sportsFee), classId(m_girls, QStringLiteral("Class 2")),
                   {7, 8});

    StudentRepository& students = *m_scope.students().studentRepositoryProvider.read();
    // Both students share a name and father; only their GR numbers tell them apart.
    for (const char* grNo : {"101", "102"}) {
        students.save(Student({.grNo = QString::fromLatin1(grNo),
                               .fullName = QStringLiteral("Ali Raza"),
                               .fatherName = QStringLiteral("Raza Ahmed"),
                               .classId = classId(m_boys, QStringLiteral("Class 1")),
                               .admissionDate = QDate(2025, 4, 1)}));
    }
}

// An `ASSERT` inside a lambda returns from the lambda only. A failed step is recorded, but the
// remaining calls still run.
void TwoWingSchool::runWizard() {
    SetupController& wizard = m_scope.setup().setupControllerProvider;
    const auto next = [&wizard] {
        ASSERT_TRUE(wizard.next()) << wizard.state().error.value_or(QString()).toStdString();
    };
    const auto keyOf = [&wizard](const char* name) {
        return setupClassKey(wizard.state(), QString::fromLatin1(name));
    };
    // Each `next()` advances one step, so the edits between the calls land on the step reached by
    // that count.
    next();
    wizard.setProfile(wizard.state().profile.copyWith({.name = QStringLiteral("Iqra School")}));
    next();
    next();
    next();

    wizard.toggleFeeHead(sportsFee, true);
    wizard.setFeeHeadKind(sportsFee, FeeHeadKind::seasonal);
    // Sports is seasonal, charged in June (month 6) by default.
    wizard.toggleFeeHeadMonth(sportsFee, 6);
    wizard.setFeeHeadKind(examinationFee, FeeHeadKind::term);
    next();

    // Every class as Play Group, then a few of their own; Class 3's 1,001 is raised to 1,502
    // (a half rounds up).
    const QString playGroup = keyOf("Play Group");
    wizard.setGridAmount(playGroup, QStringLiteral("Tuition Fee"), Money::fromRupees(1000));
    wizard.setGridAmount(playGroup, QStringLiteral("Admission Fee"), Money::fromRupees(5000));
    wizard.setGridAmount(playGroup, sportsFee, Money::fromRupees(300));
    // Copies Play Group's three amounts to every class before Class 2 and Class 3 get tuition of
    // their own.
    wizard.applyAmountsToAllClasses(playGroup);
    wizard.setGridAmount(keyOf("Class 2"), QStringLiteral("Tuition Fee"), Money::fromRupees(1200));
    wizard.setGridAmount(keyOf("Class 3"), QStringLiteral("Tuition Fee"), Money::fromRupees(1001));
    next();

    // The wizard's session already has an id here, so the term and class months are written to the
    // database before `finish()`.
    addTermCharge(*wizard.state().sessions.front().id, QStringLiteral("Class 1"),
                  QStringLiteral("800"));
    ClassMonthsEditor(m_scope.core(), m_scope.setup())
        .setMonths(feeHeadId(m_scope, sportsFee),
                   classId(*wizard.state().sessions.front().id, QStringLiteral("Class 2")), {5, 6});
    next();
    next();
    next();
    ASSERT_TRUE(wizard.finish()) << wizard.state().error.value_or(QString()).toStdString();
}

// Adds one term and finds it by filtering the term list to `session`. A session that already has a
// term gives two, which fails the size check. If no session matches the id, `year` stays a default
// `Session`.
void TwoWingSchool::addTermCharge(qint64 session, const QString& className, const QString& amount) {
    TermsEditor terms(m_scope.core(), m_scope.setup());
    Session year;
    for (const Session& each : m_scope.core().academicsRepositoryProvider.read()->sessions()) {
        if (each.id == session) {
            year = each;
        }
    }
    EXPECT_EQ(terms.addTerm(year), std::nullopt);
    QList<Term> added;
    for (const Term& term : m_scope.setup().termListProvider.read()) {
        if (term.sessionId == session) {
            added.append(term);
        }
    }
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(terms.setCharge(added.front(), classId(session, className),
                              feeHeadId(m_scope, examinationFee), amount),
              std::nullopt);
}

qint64 TwoWingSchool::classId(qint64 session, const QString& name, const QString& section) const {
    return m_scope.core().database().scalar(
        QStringLiteral("SELECT id FROM classes WHERE session_id = ? AND name = ? AND section = ?;"),
        session, name, section);
}

QStringList TwoWingSchool::everyRow() const {
    return FeeSnapshot::ofEveryTable(m_scope.core().database()).rows;
}

// Drops only the added class's own row and any added `class_fees` row naming it. For class 40, "+
// classes#40: …" and "+ class_fees#7: …, class_id=40, …" are dropped, while removed or changed
// rows are kept.
QStringList TwoWingSchool::changesBesides(const QStringList& before, qint64 addedClassId) const {
    QStringList others;
    for (const QString& line : FeeSnapshot::differences(before, everyRow())) {
        const bool added = line.startsWith(QStringLiteral("+ classes#%1: ").arg(addedClassId)) ||
                           (line.startsWith(QStringLiteral("+ class_fees#")) &&
                            line.contains(QStringLiteral(", class_id=%1, ").arg(addedClassId)));
        if (!added) {
            others << line;
        }
    }
    return others;
}

}  // namespace nivora::testing
