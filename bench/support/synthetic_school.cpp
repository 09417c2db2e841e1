/*
 * Builds a deterministic school by calling the program's own repositories. generate first writes
 * fee heads, sessions, classes, fee grids and terms. It then admits every student into the first
 * session's classes, gives concessions and groups families. For each session after the first, it
 * promotes students class by class, then bills and pays each month. Every random choice comes from
 * one splitmix64 state, so the order and number of calls to below fix the output: an extra draw
 * anywhere shifts every later choice. The fixed clock is moved to each billing and payment moment,
 * so what the repositories stamp follows the simulated calendar.
 */
#include "support/synthetic_school.h"

#include "core/academics/academics_repository.h"
#include "core/academics/fee_head.h"
#include "core/academics/term.h"
#include "core/database/database.h"
#include "core/database/transaction.h"
#include "core/security/approvers.h"
#include "core/settings/app_settings.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/concession_repository.h"
#include "features/fees/domain/concession.h"
#include "features/fees/domain/receipt_request.h"
#include "features/students/data/student_repository.h"

#include <QDateTime>

namespace nivora {

namespace {

// Months in billing order for a session running April to March; January to March come after
// December and belong to the following calendar year.
constexpr int kMonthsOfSession[12] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3};

// Months before April fall in the session's second year. For example, session 1 with month 2 gives
// 2023 + 1 + 1 = 2025, and session 1 with month 11 gives 2024.
int yearOf(int sessionIndex, int month) {
    return SyntheticSchool::firstYear + sessionIndex + (month < 4 ? 1 : 0);
}

}  // namespace

// The clock starts fixed at 1 March of firstYear, 9:00, before the first session opens on 1 April;
// admission dates are drawn from that same March.
SyntheticSchool::SyntheticSchool(Database& database, Size size, std::uint64_t seed)
    : m_database(database),
      m_size(std::move(size)),
      m_state(seed),
      m_clock(Clock::fixedAt(QDateTime(QDate(firstYear, 3, 1), QTime(9, 0)))) {}

// splitmix64: the same sequence on every platform and library.
std::uint64_t SyntheticSchool::next() {
    // Advances the state by a fixed step, then mixes it with two xor-shift-and-multiply rounds and
    // a final xor-shift, so each call's value depends only on the seed and the number of earlier
    // calls.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The order is required. Classes must exist before students are admitted, and students before
// concessions and families look up MIN(id). Session 0 is not promoted because students are
// admitted straight into its classes, and each later session needs its promotion before
// billSession builds its roster.
void SyntheticSchool::generate(const std::function<void(const QString&)>& progress) {
    writeStructure();
    admitStudents();
    giveConcessions();
    groupFamilies();
    for (int session = 0; session < sessions; ++session) {
        if (session > 0) {
            promoteInto(session);
        }
        billSession(session, progress);
    }
}

void SyntheticSchool::writeStructure() {
    AcademicsRepository academics(m_database);
    struct HeadSpec {
        const char* name;
        FeeHeadKind kind;
        qint64 defaultRupees;
        MonthSet months;
    };
    // Positions in this array are used by index later: 0 is tuition, 2 is transport and 6 is the
    // exam fee. Reordering the entries changes which heads the grid and the term charges fill.
    const HeadSpec heads[] = {
        {"Tuition Fee", FeeHeadKind::tuition, 0, {}},
        {"Computer Fee", FeeHeadKind::recurring, 500, {}},
        {"Transport Fee", FeeHeadKind::recurring, 0, {}},
        {"Library Fee", FeeHeadKind::recurring, 150, {}},
        {"Admission Fee", FeeHeadKind::oneTime, 5000, {}},
        {"Annual Charges", FeeHeadKind::oneTime, 2500, {}},
        {"Exam Fee", FeeHeadKind::term, 0, {}},
        {"Heating Fee", FeeHeadKind::seasonal, 400, {11, 12, 1, 2}},
        {"Sports Fee", FeeHeadKind::seasonal, 300, {4, 9}},
    };
    int sortOrder = 0;
    for (const HeadSpec& spec : heads) {
        FeeHead head;
        head.name = QString::fromUtf8(spec.name);
        head.kind = spec.kind;
        head.defaultAmount = Money::fromRupees(spec.defaultRupees);
        // Pre-increment numbers the heads from 1 in array order.
        head.sortOrder = ++sortOrder;
        head.activeMonths = spec.months;
        m_heads.append(academics.upsertFeeHead(head));
    }
    m_tuitionHead = m_heads.at(0);

    for (int index = 0; index < sessions; ++index) {
        Session session;
        // Index 0 gives "2023-24"; the second year is taken modulo 100 and padded to two digits.
        session.name = QStringLiteral("%1-%2").arg(firstYear + index).arg((firstYear + index + 1) % 100, 2, 10, QLatin1Char('0'));
        session.startDate = QDate(firstYear + index, 4, 1);
        session.endDate = QDate(firstYear + index + 1, 3, 31);
        const qint64 sessionId = academics.upsertSession(session);
        m_sessionIds.append(sessionId);

        QList<qint64> classes;
        FeeGrid grid;
        for (int number = 0; number < m_size.classes; ++number) {
            SchoolClass schoolClass;
            // Four sections per level: number 5 gives "Class 2", section B.
            schoolClass.name = QStringLiteral("Class %1").arg(number / 4 + 1);
            schoolClass.section = QString(QChar(u'A' + number % 4));
            schoolClass.sessionId = sessionId;
            schoolClass.sortOrder = number;
            const qint64 classId = academics.upsertClass(schoolClass);
            classes.append(classId);
            // Tuition rises 100 rupees per class level and 50 per session. Number 5 in session 1
            // gives 1500 + 100 + 50 = 1650 rupees. Transport is 1200 only for every third class
            // (number % 3 == 0) and 0 for the rest.
            const qint64 tuition = 1500 + 100 * (number / 4) + 50 * index;
            grid.insert(classId, {{m_heads.at(0), Money::fromRupees(tuition)},
                                  {m_heads.at(2), Money::fromRupees(number % 3 == 0 ? 1200 : 0)}});
        }
        academics.saveFeeGrid(grid);
        m_classIds.append(classes);

        // Each row holds the start, end and billing month of a term: April to September billed in
        // May, and October to March billed in November. yearOf places March in the following year,
        // so index 0's second term ends in March 2024.
        const int termMonths[2][3] = {{4, 9, 5}, {10, 3, 11}};
        for (int term = 0; term < 2; ++term) {
            Term value;
            value.sessionId = sessionId;
            value.name = term == 0 ? QStringLiteral("First Term") : QStringLiteral("Second Term");
            value.sortOrder = term;
            const int start = termMonths[term][0];
            const int end = termMonths[term][1];
            const int billing = termMonths[term][2];
            value.period = TermPeriod{.startYear = yearOf(index, start),
                                      .startMonth = start,
                                      .endYear = yearOf(index, end),
                                      .endMonth = end,
                                      .billingYear = yearOf(index, billing),
                                      .billingMonth = billing};
            const qint64 termId = academics.upsertTerm(value);
            for (int number = 0; number < m_size.classes; ++number) {
                // The exam charge is set per class and per term: 800 rupees plus 50 per class
                // level.
                academics.setTermCharge(Money::fromRupees(800 + 50 * (number / 4)),
                                        classes.at(number), m_heads.at(6), termId);
            }
        }
    }
}

void SyntheticSchool::admitStudents() {
    StudentRepository students(m_database);
    // Everyone is admitted into the first session's classes, one transaction around all saves.
    const QList<qint64>& classes = m_classIds.first();
    Transaction transaction(m_database);
    for (int number = 0; number < m_size.students; ++number) {
        // Round-robin placement: student n goes to class n % classes with roll n / classes + 1.
        // The small size gives 50 students in each of 10 classes, rolls 1 to 50.
        const int classIndex = number % m_size.classes;
        students.save(Student({
            .grNo = QString::number(10001 + number),
            .rollNo = QString::number(number / m_size.classes + 1),
            .fullName = QStringLiteral("Student %1").arg(number + 1),
            .fatherName = QStringLiteral("Father %1").arg(number + 1),
            .guardianPhone = QStringLiteral("0300%1").arg(1000000 + number),
            .classId = classes.at(classIndex),
            .admissionDate = QDate(firstYear, 3, 1 + below(28)),
        }));
    }
    transaction.commit();
}

void SyntheticSchool::giveConcessions() {
    Approvers approvers(m_database, m_clock);
    approvers.setUpFirstOwner(QStringLiteral("Owner"), QStringLiteral("2468"));
    // The owner is created with a PIN and then verified with the same PIN, giving the approval
    // that each concession save below requires.
    const VerifiedApproval approval =
        approvers.verify(approvers.active().constFirst().id(), QStringLiteral("2468"));
    ConcessionRepository concessions(m_database, m_clock);
    // Students are addressed as MIN(id) plus their admission number, which relies on admitStudents
    // having given them consecutive ids in that order.
    const qint64 firstStudent = m_database.scalar(QStringLiteral("SELECT MIN(id) FROM students;"));
    for (int number = 0; number < m_size.students; ++number) {
        // One draw per student: rolls 0 to 9 get a percent concession with value 1000 to 5000 in
        // steps of 1000, rolls 10 to 12 get a fixed 300 rupees, and the rest get none. The extra
        // below(5) draw is taken only for percent concessions.
        const int roll = below(100);
        if (roll >= 13) {
            continue;
        }
        const bool percent = roll < 10;
        concessions.save(Concession{.studentId = firstStudent + number,
                                    .kind = percent ? ConcessionKind::percent
                                                    : ConcessionKind::fixed,
                                    .value = percent ? 1000 * (1 + below(5))
                                                     : Money::fromRupees(300).paisa(),
                                    .headIds = {m_tuitionHead},
                                    .reason = QStringLiteral("Scholarship"),
                                    .activeFrom = QDate(firstYear, 4, 1)},
                         approval);
    }
}

void SyntheticSchool::groupFamilies() {
    // The families area keeps its own store; the benchmarks need only the link.
    const qint64 firstStudent = m_database.scalar(QStringLiteral("SELECT MIN(id) FROM students;"));
    // Walks students in admission order. On a roll below 30, a family is started with the next 2
    // to 4 students; otherwise the student is skipped. Starting at number 10 with 3 children gives
    // students 10, 11 and 12 sibling orders 1, 2 and 3, and the walk resumes at 13.
    Transaction transaction(m_database);
    int number = 0;
    while (number < m_size.students) {
        if (below(100) >= 30) {
            ++number;
            continue;
        }
        const int children = 2 + below(3);
        m_database.execute(QStringLiteral("INSERT INTO families (name) VALUES (?);"),
                           QStringLiteral("Family %1").arg(number + 1));
        const qint64 familyId = m_database.lastInsertRowId();
        // The inner loop advances number itself and stops at the last student, so a family at the
        // end may have fewer children than drawn.
        for (int child = 0; child < children && number < m_size.students; ++child, ++number) {
            m_database.execute(
                QStringLiteral("UPDATE students SET family_id = ?, sibling_order = ? WHERE id = ?;"),
                familyId, child + 1, firstStudent + number);
        }
    }
    transaction.commit();
}

void SyntheticSchool::promoteInto(int session) {
    StudentRepository students(m_database);
    // Class n of the previous session feeds class n of this one, which relies on every session's
    // class list having the same length and order.
    for (int number = 0; number < m_size.classes; ++number) {
        students.promote(m_classIds.at(session - 1).at(number), m_classIds.at(session).at(number));
    }
}

void SyntheticSchool::billSession(int session, const std::function<void(const QString&)>& progress) {
    AcademicsRepository academics(m_database);
    StudentRepository students(m_database);
    ConcessionRepository concessions(m_database, m_clock);
    ChallanRepository challans(m_database, m_clock);
    const AppSettings settings;
    Session value;
    // The session record is found by its id among all sessions.
    for (const Session& candidate : academics.sessions()) {
        if (candidate.id == m_sessionIds.at(session)) {
            value = candidate;
        }
    }
    const QList<qint64>& classes = m_classIds.at(session);
    QList<Student> roster;
    // After promotion, this session's roster is the students whose class belongs to this session.
    for (const Student& student : students.list(StudentFilters())) {
        if (classes.contains(student.classId())) {
            roster.append(student);
        }
    }
    const QList<FeeHead> heads = academics.feeHeads(true);
    const FeeGrid grid = academics.feeGrid();
    for (const int month : kMonthsOfSession) {
        const int year = yearOf(session, month);
        // This is reached only in the last session: session 2 with March gives 2023 + 2 + 1 =
        // 2026, which equals openYear, so that month is left unbilled.
        if (year == openYear() && month == openMonth()) {
            break;
        }
        // The clock moves to the first of the month before preview and commit, so challans are
        // stamped inside the month they bill. Concessions are taken as active on that same day.
        m_clock.setNow(QDateTime(QDate(year, month, 1), QTime(9, 0)));
        const QList<ChallanDraft> drafts = challans.preview(
            roster, value, year, month, settings, heads, grid, academics.termChargesIn(year, month),
            academics.seasonalHeadsIn(month), concessions.activeOn(QDate(year, month, 1)));
        const int written = challans.commit(drafts, settings);
        // Payments follow immediately, so the next month's challans see this month's balances and
        // advances.
        payMonth(year, month);
        if (progress) {
            progress(QStringLiteral("%1-%2: %3 challans").arg(year).arg(month, 2, 10, QLatin1Char('0')).arg(written));
        }
    }
}

// About nine challans in ten are paid in their month: most in full, some in part, a few
// with money over that is held as an advance.
void SyntheticSchool::payMonth(int year, int month) {
    ChallanRepository challans(m_database, m_clock);
    struct Line {
        qint64 challanId;
        qint64 studentId;
        qint64 itemId;
        Money balance;
    };
    QList<Line> lines;
    // Only items with a positive balance are read. Ordering by challan and then item keeps each
    // challan's items adjacent, which the grouping below depends on.
    Statement read = m_database.prepare(QStringLiteral(
        "SELECT c.id AS challan_id, c.student_id, i.id AS item_id, i.balance"
        " FROM challans c JOIN challan_item_balances i ON i.challan_id = c.id"
        " WHERE c.period_year = ? AND c.period_month = ? AND i.balance > 0"
        " ORDER BY c.id, i.id;"));
    read.bindAll(year, month);
    while (read.step()) {
        lines.append({read.integer(QStringLiteral("challan_id")),
                      read.integer(QStringLiteral("student_id")),
                      read.integer(QStringLiteral("item_id")),
                      Money(read.integer(QStringLiteral("balance")))});
    }
    const AppSettings settings;
    qsizetype first = 0;
    // [first, last) spans the items of one challan; each challan is paid, part-paid or left unpaid
    // as a whole.
    while (first < lines.size()) {
        qsizetype last = first;
        while (last < lines.size() && lines.at(last).challanId == lines.at(first).challanId) {
            ++last;
        }
        // One draw per challan: 0 to 79 pays in full, 80 to 89 pays half, and 90 to 99 pays
        // nothing. Rolls 0 to 2 also add an advance of 500 to 2000 rupees.
        const int roll = below(100);
        if (roll < 90) {
            ReceiptRequest request;
            request.studentId = lines.at(first).studentId;
            // The payment day falls between the 5th and the 24th.
            request.paidOn = QDate(year, month, 5 + below(20));
            request.settings = settings;
            const bool partial = roll >= 80;
            for (qsizetype index = first; index < last; ++index) {
                Money amount = lines.at(index).balance;
                if (partial) {
                    // Integer halving rounds down: 1501 paisa becomes 750, and a 1-paisa balance
                    // becomes 0 and is left out.
                    amount = Money(amount.paisa() / 2);
                }
                if (amount.paisa() > 0) {
                    request.allocations.append({lines.at(index).itemId, amount});
                }
            }
            if (roll < 3) {
                request.advance = Money::fromRupees(500 * (1 + below(4)));
            }
            // The clock moves to the payment day at 10:00 so the receipt is stamped then; the next
            // month's billing moves it forward again.
            m_clock.setNow(QDateTime(request.paidOn, QTime(10, 0)));
            // A request can end up empty only when a half payment has rounded every item to zero;
            // the draws for it are still used.
            if (!request.allocations.isEmpty()) {
                challans.recordReceipt(request);
            }
        }
        first = last;
    }
}

}  // namespace nivora
