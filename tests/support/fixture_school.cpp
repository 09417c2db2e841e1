/*
 * Builds a small school in the database opened by m_open, with a clock fixed at 15 May 2025,
 * 10:00: one session, three classes, six fee heads, a fee grid, a first term, six students, one
 * family, an owner approver and three concessions. The repositories share that database and, where
 * they stamp times, the clock. The other methods add data around this base: more sessions and
 * classes, billing through preview() and bill(), payments and advances written as raw rows, and
 * archiving. The `session` member is the current session for requestFor, preview and advance, and
 * addOlderSession swaps it while it works.
 */
#include "support/fixture_school.h"

#include "core/academics/fee_head.h"
#include "core/academics/term.h"
#include "core/database/archive_service.h"
#include "core/database/statement.h"
#include "features/fees/domain/concession.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace nivora::testing {

namespace {

// Returns the id upsertFeeHead gives. defaultRupees is whole rupees, and empty months leave
// activeMonths empty.
qint64 feeHead(AcademicsRepository& academics, const QString& name, FeeHeadKind kind, int sortOrder,
               qint64 defaultRupees = 0, MonthSet months = {}, bool active = true) {
    FeeHead head;
    head.name = name;
    head.kind = kind;
    head.defaultAmount = Money::fromRupees(defaultRupees);
    head.sortOrder = sortOrder;
    head.activeMonths = std::move(months);
    head.isActive = active;
    return academics.upsertFeeHead(head);
}

// Every class made here is section A; addClass takes the section from its caller.
qint64 schoolClass(AcademicsRepository& academics, qint64 sessionId, const QString& name,
                   int sortOrder) {
    SchoolClass schoolClass;
    schoolClass.name = name;
    schoolClass.section = QStringLiteral("A");
    schoolClass.sessionId = sessionId;
    schoolClass.sortOrder = sortOrder;
    return academics.upsertClass(schoolClass);
}

}  // namespace

// Every time the repositories stamp reads the same fixed instant, so approvals and created times
// repeat from run to run.
FixtureSchool::FixtureSchool()
    : m_clock(Clock::fixedAt(QDateTime(QDate(2025, 5, 15), QTime(10, 0)))),
      m_academics(m_open.database()),
      m_students(m_open.database()),
      m_concessions(m_open.database(), m_clock),
      m_challans(m_open.database(), m_clock),
      m_approvers(m_open.database(), m_clock) {
    session.name = QStringLiteral("2025-26");
    session.startDate = QDate(2025, 4, 1);
    session.endDate = QDate(2026, 3, 31);
    // The id is stored back into `session`, and later code dereferences *session.id.
    session.id = m_academics.upsertSession(session);

    classOne = schoolClass(m_academics, *session.id, QStringLiteral("One"), 1);
    classTwo = schoolClass(m_academics, *session.id, QStringLiteral("Two"), 2);
    classThree = schoolClass(m_academics, *session.id, QStringLiteral("Three"), 3);

    // Tuition and Exam have no default amount; their amounts come from the fee grid and the term
    // charges.
    tuition = feeHead(m_academics, QStringLiteral("Tuition Fee"), FeeHeadKind::tuition, 1);
    computer = feeHead(m_academics, QStringLiteral("Computer Fee"), FeeHeadKind::recurring, 2, 500);
    admission = feeHead(m_academics, QStringLiteral("Admission Fee"), FeeHeadKind::oneTime, 3);
    exam = feeHead(m_academics, QStringLiteral("Exam Fee"), FeeHeadKind::term, 4);
    sports =
        feeHead(m_academics, QStringLiteral("Sports Fee"), FeeHeadKind::seasonal, 5, 300, {4, 9});
    // The only inactive head, with a default of 200 and no place in the fee grid.
    library = feeHead(m_academics, QStringLiteral("Library Fee"), FeeHeadKind::recurring, 6, 200,
                      {}, false);

    // Money() entries list a head for a class without setting an amount here.
    m_academics.saveFeeGrid({
        {classOne, {{tuition, rupees(2000)}, {admission, rupees(5000)}}},
        {classTwo, {{tuition, rupees(2500)}, {computer, Money()}, {admission, rupees(5000)}}},
        {classThree,
         {{tuition, Money()}, {computer, Money()}, {admission, Money()}, {sports, Money()}}},
    });
    // Sets the Sports months for class Two alone to May, apart from the head's own April and
    // September.
    m_academics.setFeeHeadClassMonths(classTwo, sports, {5});

    Term term;
    term.sessionId = *session.id;
    term.name = QStringLiteral("First Term");
    // The term runs from April to June 2025 and bills in May, so the exam charges fall on May's
    // challans.
    term.period = TermPeriod{.startYear = 2025,
                             .startMonth = 4,
                             .endYear = 2025,
                             .endMonth = 6,
                             .billingYear = 2025,
                             .billingMonth = 5};
    firstTerm = m_academics.upsertTerm(term);
    // Class Three has no exam charge.
    m_academics.setTermCharge(rupees(1000), classOne, exam, firstTerm);
    m_academics.setTermCharge(rupees(1200), classTwo, exam, firstTerm);

    ali = addStudent(QStringLiteral("101"), QStringLiteral("Ali Raza"), classOne,
                     QStringLiteral("2"), QDate(2025, 3, 10));
    sara = addStudent(QStringLiteral("102"), QStringLiteral("Sara Khan"), classOne,
                      QStringLiteral("10"), QDate(2025, 5, 20));
    bilal = addStudent(QStringLiteral("103"), QStringLiteral("Bilal Ahmed"), classTwo,
                       QStringLiteral("A3"), QDate(2024, 4, 1));
    // The empty roll number is stored as null by addStudent.
    hina = addStudent(QStringLiteral("104"), QStringLiteral("Hina Ahmed"), classTwo, QString(),
                      QDate(2025, 4, 1));
    // Omar is inactive but still joins m_roster, so preview is given him when no student list is
    // passed.
    omar = addStudent(QStringLiteral("105"), QStringLiteral("Omar Farooq"), classTwo,
                      QStringLiteral("5"), QDate(2025, 4, 1), StudentStatus::inactive);
    zara = addStudent(QStringLiteral("106"), QStringLiteral("Zara Malik"), classThree,
                      QStringLiteral("1"), QDate(2025, 4, 1));

    // The families area has its own store; the fee tests need only the link.
    database().execute(QStringLiteral("INSERT INTO families (name) VALUES ('Ahmed');"));
    // Read straight after the insert, before any other write can change the last row id.
    ahmedFamily = database().lastInsertRowId();
    // Bilal gets sibling_order 1 and Hina 2. bilal is bound twice because the CASE and the IN list
    // each have their own placeholder.
    database().execute(QStringLiteral("UPDATE students SET family_id = ?, sibling_order ="
                                      " CASE id WHEN ? THEN 1 ELSE 2 END WHERE id IN (?, ?);"),
                       ahmedFamily, bilal, bilal, hina);

    // The PIN 1111 is also the one approval() and chooseOwner() use.
    m_approvers.setUpFirstOwner(QStringLiteral("Nadia"), QStringLiteral("1111"));
    owner = m_approvers.active().constFirst().id();

    // save() needs a verified approval, so the concessions are made only after the owner exists.
    saraScholarship = m_concessions.save(Concession{.studentId = sara,
                                                    .kind = ConcessionKind::percent,
                                                    .value = 1000,
                                                    .headIds = {tuition},
                                                    .reason = QStringLiteral("Scholarship"),
                                                    .activeFrom = QDate(2025, 4, 1)},
                                         approval());
    // A fixed concession takes its value in paisa, here 500 rupees; it ends on 30 June 2025.
    bilalHardship = m_concessions.save(Concession{.studentId = bilal,
                                                  .kind = ConcessionKind::fixed,
                                                  .value = rupees(500).paisa(),
                                                  .headIds = {tuition, admission},
                                                  .coversExtra = true,
                                                  .reason = QStringLiteral("Hardship"),
                                                  .activeFrom = QDate(2025, 4, 1),
                                                  .activeTo = QDate(2025, 6, 30)},
                                       approval());
    // The sibling rule writes its discounts inside a transaction of its own.
    database().execute(QStringLiteral("BEGIN;"));
    // Unlike save(), the approver and time are given directly rather than through a verified
    // approval.
    hinaSibling = m_concessions.writeWithin(
        Concession{.studentId = hina,
                   .kind = ConcessionKind::percent,
                   .value = 1000,
                   .headIds = {tuition},
                   .source = ConcessionSource::sibling,
                   .reason = QStringLiteral("Sibling discount, 2nd child"),
                   .activeFrom = QDate(2025, 4, 1),
                   .approverId = owner,
                   .approvedAt = m_clock.now()});
    database().execute(QStringLiteral("COMMIT;"));
}

qint64 FixtureSchool::addStudent(const QString& grNo, const QString& name, qint64 classId,
                                 const QString& rollNo, const QDate& admitted,
                                 StudentStatus status) {
    // An empty roll number becomes nullopt; the father's name is built from the student's own
    // name.
    Student::Fields fields{
        .grNo = grNo,
        .rollNo = rollNo.isEmpty() ? std::nullopt : std::optional<QString>(rollNo),
        .fullName = name,
        .fatherName = QStringLiteral("Father of ") + name,
        .classId = classId,
        .admissionDate = admitted,
        .status = status};
    const qint64 id = m_students.save(Student(fields));
    // The six students of the constructor and any added later are kept in order, for roster() and
    // for a preview with no student list.
    m_roster.append(id);
    return id;
}

// Returns the session with the id upsertSession gave.
Session FixtureSchool::addSession(const QString& name, const QDate& start, const QDate& end) {
    Session added;
    added.name = name;
    added.startDate = start;
    added.endDate = end;
    added.id = m_academics.upsertSession(added);
    return added;
}

// No sort order is set, unlike the classes the constructor makes.
qint64 FixtureSchool::addClass(const QString& name, const QString& section, qint64 sessionId) {
    SchoolClass added;
    added.name = name;
    added.section = section;
    added.sessionId = sessionId;
    return m_academics.upsertClass(added);
}

// Makes a 2024-25 session current just long enough to bill March 2025 in it, since preview() reads
// `session`.
FixtureSchool::OlderSession FixtureSchool::addOlderSession(const QList<qint64>& leftOpen) {
    const Session current = session;
    session = addSession(QStringLiteral("2024-25"), QDate(2024, 4, 1), QDate(2025, 3, 31));
    OlderSession older{.id = *session.id};
    bill(2025, 3);
    // Open challans are collected first and paid only after the SELECT has finished stepping.
    QList<std::pair<qint64, qint64>> owing;
    Statement march =
        database().prepare(QStringLiteral("SELECT id, student_id, balance FROM challan_balances"
                                          " WHERE session_id = ? AND balance > 0 ORDER BY id;"));
    march.bind(1, older.id);
    while (march.step()) {
        if (!leftOpen.contains(march.integer(QStringLiteral("student_id")))) {
            owing.append(
                {march.integer(QStringLiteral("id")), march.integer(QStringLiteral("balance"))});
        }
    }
    for (const auto& [challanId, balance] : owing) {
        // Each owing challan is paid its whole balance on 5 March, numbered M-1, M-2 and so on in
        // challan-id order.
        older.marchPayments.append(pay(challanId, Money(balance), QDate(2025, 3, 5),
                                       QStringLiteral("M-%1").arg(older.marchPayments.size() + 1)));
    }
    // Puts the current session back, so later bills go to 2025-26 again.
    session = current;
    return older;
}

ArchivedSession FixtureSchool::archive(qint64 sessionId) {
    ArchiveService archives(database(), m_clock);
    const ArchivedSession archived = archives.archive(sessionId);
    // The stored record is found again by file path, and that copy is the one returned.
    for (const ArchivedSession& known : archives.archives()) {
        if (known.filePath == archived.filePath) {
            return known;
        }
    }
    // Reached only if archives() holds no record with that file path.
    throw std::logic_error("the archived session was not recorded");
}

// Archives an older 2024-25 session, then adds a second 2024-25 session, "Evening", with a class
// One of 2,000 tuition, and moves the student into it.
void FixtureSchool::moveBesideAnArchive(qint64 studentId) {
    archive(addOlderSession().id);
    const Session evening = addSession(QStringLiteral("2024-25 Evening"), QDate(2024, 4, 1),
                                       QDate(2025, 3, 31));
    // An empty section, unlike the fixture's own classes.
    const qint64 one = addClass(QStringLiteral("One"), QString(), *evening.id);
    m_academics.saveFeeGrid({{one, {{tuition, rupees(2000)}}}});
    database().execute(QStringLiteral("UPDATE students SET class_id = ? WHERE id = ?;"), one,
                       studentId);
}

// Each call checks the PIN again and returns a new approval.
VerifiedApproval FixtureSchool::approval() {
    return m_approvers.verify(owner, QStringLiteral("1111"));
}

// The approver is set only if the owner is among the active approvers; the PIN is set either way.
void FixtureSchool::chooseOwner(ApprovalController& approval) {
    for (const Approver& person : m_approvers.active()) {
        if (person.id() == owner) {
            approval.setApprover(person);
        }
    }
    approval.setPin(QStringLiteral("1111"));
}

// Throws logic_error for an id the database does not have.
Student FixtureSchool::student(qint64 id) const {
    const std::optional<Student> found = m_students.byId(id);
    if (!found) {
        throw std::logic_error("no such student in the fixture school");
    }
    return *found;
}

// Read again from the database in the order the students were added, so changes made since then
// show.
QList<Student> FixtureSchool::roster() const {
    QList<Student> students;
    for (const qint64 id : m_roster) {
        students.append(student(id));
    }
    return students;
}

// Fee grid, term charges and seasonal heads are those of the student's class; concessions are
// those active on the 1st of the month; there are no billed periods, cancellations or arrears.
ChallanBuilder::Request FixtureSchool::requestFor(const Student& student, int year, int month) {
    const qint64 classId = student.classId();
    return ChallanBuilder::Request{
        .student = student,
        .session = session,
        .year = year,
        .month = month,
        .dueDay = dueDay,
        .feeHeads = m_academics.feeHeads(true),
        .classFees = m_academics.feeGrid().value(classId),
        .termCharges = m_academics.termChargesIn(year, month).value(classId),
        .seasonalHeads = m_academics.seasonalHeadsIn(month).value(classId),
        .billedPeriods = {},
        .cancelled = {},
        .concessions = m_concessions.activeFor(*student.id(), QDate(year, month, 1)),
        .arrears = Money(),
    };
}

QList<ChallanDraft> FixtureSchool::preview(int year, int month, const AppSettings& settings,
                                           const QList<qint64>& studentIds) {
    QList<Student> billed;
    // An empty list means every student on the roster.
    for (const qint64 id : studentIds.isEmpty() ? m_roster : studentIds) {
        billed.append(student(id));
    }
    // Concessions are those active on the 1st of the billed month.
    return m_challans.preview(billed, session, year, month, settings, m_academics.feeHeads(true),
                              m_academics.feeGrid(), m_academics.termChargesIn(year, month),
                              m_academics.seasonalHeadsIn(month),
                              m_concessions.activeOn(QDate(year, month, 1)));
}

// Commits exactly the drafts preview() built with the same settings and students, and returns what
// commit() returns.
int FixtureSchool::bill(int year, int month, const AppSettings& settings,
                        const QList<qint64>& studentIds) {
    return m_challans.commit(preview(year, month, settings, studentIds), settings);
}

Challan FixtureSchool::challanOf(qint64 studentId, int year, int month) {
    const std::optional<Challan> challan = m_challans.forStudentPeriod(studentId, year, month);
    if (!challan) {
        throw std::logic_error("the student has no challan for that month");
    }
    return *challan;
}

// Writes the payment as raw rows, without recordReceipt or its checks.
qint64 FixtureSchool::pay(qint64 challanId, Money amount, const QDate& paidOn,
                          const QString& receiptNo, const std::optional<QString>& enteredAt) {
    database().execute(QStringLiteral("INSERT INTO payments (challan_id, amount, paid_on,"
                                      " receipt_no, created_at) VALUES (?, ?, ?, ?, ?);"),
                       challanId, amount.paisa(), paidOn.toString(Qt::ISODate), receiptNo,
                       enteredAt);
    const qint64 paymentId = database().lastInsertRowId();
    // Lines take the amount in the order itemsFor returns them, each up to its balance: lines with
    // balances 2,000 and 500 and an amount of 2,300 get 2,000 and then 300.
    Money left = amount;
    for (const ChallanItem& item : m_challans.itemsFor(challanId)) {
        const Money part = std::min(item.balance(), left);
        // A line already paid gives a zero part and gets no allocation row. Any amount beyond
        // every balance stays unallocated.
        if (part.paisa() > 0) {
            database().execute(QStringLiteral("INSERT INTO payment_allocations (payment_id,"
                                              " challan_item_id, amount) VALUES (?, ?, ?);"),
                               paymentId, *item.id, part.paisa());
            left -= part;
        }
    }
    return paymentId;
}

// Writes the advance as a raw row for the current session and returns its row id.
qint64 FixtureSchool::advance(qint64 studentId, Money amount, const QDate& receivedOn,
                              const QString& receiptNo, const QString& method) {
    database().execute(QStringLiteral("INSERT INTO advance_credits (student_id, session_id,"
                                      " receipt_no, amount, received_on, method)"
                                      " VALUES (?, ?, ?, ?, ?, ?);"),
                       studentId, *session.id, receiptNo, amount.paisa(),
                       receivedOn.toString(Qt::ISODate), method);
    return database().lastInsertRowId();
}

}  // namespace nivora::testing
