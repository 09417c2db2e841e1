#pragma once

#include "core/academics/academics_repository.h"
#include "core/academics/session.h"
#include "core/database/archived_session.h"
#include "core/security/approval_controller.h"
#include "core/security/approvers.h"
#include "core/security/verified_approval.h"
#include "core/settings/app_settings.h"
#include "core/utils/clock.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/concession_repository.h"
#include "features/fees/domain/challan_builder.h"
#include "features/students/data/student_repository.h"
#include "features/students/domain/student.h"
#include "support/open_database.h"

#include <QList>

namespace nivora::testing {

// A small school shared by every fee test, written through the program's own repositories
// on a clock fixed at 15 May 2025, 10:00. Amounts in rupees:
//
// Session 2025-26, 1 April 2025 to 31 March 2026, challans due on the 10th.
// Fee heads, in this order:
//   Tuition Fee   tuition,   One 2,000, Two 2,500, Three 0
//   Computer Fee  recurring, default 500; One none entered (so 500), Two 0, Three 0
//   Admission Fee one-time,  One 5,000, Two 5,000, Three 0
//   Exam Fee      term,      First Term (April to June, billed May): One 1,000, Two 1,200
//   Sports Fee    seasonal,  default 300, April and September; Two has its own month, May;
//                            Three 0
//   Library Fee   recurring, default 200, inactive
// Students:
//   Ali Raza     One,   roll 2,    admitted 10 March 2025, no discount
//   Sara Khan    One,   roll 10,   admitted 20 May 2025, 10% off tuition from April 2025
//                                  ("Scholarship")
//   Bilal Ahmed  Two,   roll A3,   admitted 1 April 2024, Rs. 500 off tuition, admission and
//                                  extra charges, April to June 2025 ("Hardship")
//   Hina Ahmed   Two,   no roll,   admitted 1 April 2025, sibling discount 10% off tuition
//                                  from April 2025; Bilal and Hina are the Ahmed family
//   Omar Farooq  Two,   roll 5,    inactive
//   Zara Malik   Three, roll 1,    admitted 1 April 2025 (a class whose fees are all 0)
// Approvers: the owner Nadia, PIN 1111.
class FixtureSchool {
public:
    FixtureSchool();

    Database& database() { return m_open.database(); }
    QString folder() const { return m_open.folder(); }
    // Closes the database and opens it again, as the next start of the program would.
    void reopen() { m_open.reopen(); }
    Clock& clock() { return m_clock; }
    AcademicsRepository& academics() { return m_academics; }
    StudentRepository& students() { return m_students; }
    ConcessionRepository& concessions() { return m_concessions; }
    ChallanRepository& challans() { return m_challans; }
    Approvers& approvers() { return m_approvers; }

    // The owner's approval, as a right PIN gives it.
    VerifiedApproval approval();
    // Chooses the owner in a dialog's approval and types the right PIN.
    void chooseOwner(ApprovalController& approval);
    // Another session of the school, stored; `session` stays the one billed.
    Session addSession(const QString& name, const QDate& start, const QDate& end);
    // A class of that session, stored; its id.
    qint64 addClass(const QString& name, const QString& section, qint64 sessionId);
    // A finished session behind this one: adds session 2024-25 (1 April 2024 to 31 March
    // 2025), bills March 2025 under it and pays each of its challans in full on 5 March
    // ("M-1", "M-2", ... in challan order), but those of the students in `leftOpen`;
    // `session` stays the one it was.
    struct OlderSession {
        qint64 id = 0;
        // The payments of 5 March, in challan order.
        QList<qint64> marchPayments;
    };
    OlderSession addOlderSession(const QList<qint64>& leftOpen = {});
    // Archives the session through the program's own ArchiveService (the test fails when it
    // refuses) and gives its record as it reads back.
    ArchivedSession archive(qint64 sessionId);
    // Archives a finished 2024-25 that billed March 2025 (addOlderSession), then puts the
    // student in a class "One" of "2024-25 Evening", a session of the same dates whose tuition
    // is 2,000, as a student moved from an archived session's class into the other wing.
    void moveBesideAnArchive(qint64 studentId);

    Student student(qint64 id) const;
    // Every student, in the order they were admitted to the fixture.
    QList<Student> roster() const;
    // What the billing run hands the builder for one student and month, read from the
    // repositories.
    ChallanBuilder::Request requestFor(const Student& student, int year, int month);

    // The billing run's preview of the given students (the whole roster when none are
    // given) for a month, with the inputs read as the generate dialog reads them.
    QList<ChallanDraft> preview(int year, int month, const AppSettings& settings = AppSettings(),
                                const QList<qint64>& studentIds = {});
    // Previews and commits the month; returns how many challans were written.
    int bill(int year, int month, const AppSettings& settings = AppSettings(),
             const QList<qint64>& studentIds = {});
    // The student's challan of the month; the test fails without one.
    Challan challanOf(qint64 studentId, int year, int month);

    // A payment of `amount` against the challan on `paidOn`, spread over its lines in order
    // as a receipt spreads it; returns the payment id.
    qint64 pay(qint64 challanId, Money amount, const QDate& paidOn,
               const QString& receiptNo = QStringLiteral("R-1"),
               const std::optional<QString>& enteredAt = std::nullopt);
    // Money held for the student as an advance; returns the credit id.
    qint64 advance(qint64 studentId, Money amount, const QDate& receivedOn,
                   const QString& receiptNo, const QString& method = QStringLiteral("cash"));

    Session session;
    qint64 classOne = 0;
    qint64 classTwo = 0;
    qint64 classThree = 0;
    qint64 tuition = 0;
    qint64 computer = 0;
    qint64 admission = 0;
    qint64 exam = 0;
    qint64 sports = 0;
    qint64 library = 0;
    qint64 firstTerm = 0;
    qint64 ali = 0;
    qint64 sara = 0;
    qint64 bilal = 0;
    qint64 hina = 0;
    qint64 omar = 0;
    qint64 zara = 0;
    qint64 ahmedFamily = 0;
    qint64 owner = 0;
    qint64 saraScholarship = 0;
    qint64 bilalHardship = 0;
    qint64 hinaSibling = 0;
    static constexpr int dueDay = 10;

private:
    qint64 addStudent(const QString& grNo, const QString& name, qint64 classId,
                      const QString& rollNo, const QDate& admitted,
                      StudentStatus status = StudentStatus::active);

    OpenDatabase m_open;
    Clock m_clock;
    AcademicsRepository m_academics;
    StudentRepository m_students;
    ConcessionRepository m_concessions;
    ChallanRepository m_challans;
    Approvers m_approvers;
    QList<qint64> m_roster;
};

// Rupees as Money, for readable expectations.
inline Money rupees(qint64 amount) {
    return Money::fromRupees(amount);
}

}  // namespace nivora::testing
