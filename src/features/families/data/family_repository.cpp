/*
 * Reads and writes families and the students' links to them. Reads return one family, a searched
 * list with child counts and outstanding totals, the members in sibling order, and each child's
 * dues split by month. Writes check the name first. Link, linkAll, unlink, reorder and create run
 * inside writeInTransaction and use _familyOf, _join and _renumber. A joining student goes to the
 * end of the new family's order, and the family left behind is renumbered from 1.
 */
#include "features/families/data/family_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "features/families/domain/family_write_exception.h"
#include "core/database/write_in_transaction.h"
#include "features/students/data/student_repository.h"

#include <QScopeGuard>

namespace nivora {

namespace {

// Every column carries the f alias, so a query using this list must name families as f. fromRow
// reads these columns by name.
const QString familyColumns =
    QStringLiteral("f.id, f.name, f.guardian_name, f.guardian_cnic, f.phone, f.address, f.notes");

// The statuses that take a student off the roll.
const QString onRoll = QStringLiteral("status NOT IN ('struck_off', 'passed_out', 'left')");

// Absent, empty and whitespace-only text become null. Anything else is stored trimmed, so "  abc "
// is saved as "abc".
std::optional<QString> blankToNull(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

}  // namespace

Family FamilyRepository::fromRow(const Statement& row) {
    return Family{
        .id = row.integer(QStringLiteral("id")),
        .name = row.text(QStringLiteral("name")),
        .guardianName = row.optionalText(QStringLiteral("guardian_name")),
        .guardianCnic = row.optionalText(QStringLiteral("guardian_cnic")),
        .phone = row.optionalText(QStringLiteral("phone")),
        .address = row.optionalText(QStringLiteral("address")),
        .notes = row.optionalText(QStringLiteral("notes")),
    };
}

std::optional<Family> FamilyRepository::byId(qint64 familyId) const {
    // Kept on the connection, like members(): a month's family sheets read every family.
    // Reset when done, so it never holds the connection's read open.
    Statement& row = m_database.cached(QStringLiteral("SELECT ") + familyColumns +
                                       QStringLiteral(" FROM families f WHERE f.id = ?;"));
    const auto done = qScopeGuard([&row] { row.reset(); });
    row.bindAll(familyId);
    if (!row.step()) {
        return std::nullopt;
    }
    return fromRow(row);
}

// The search is trimmed. When it is not empty it is wrapped as "%ab%" and bound to all five LIKE
// slots, matching family name, guardian, phone, or any child's name or GR number. children counts
// every linked student, and on_roll counts only those still on roll. outstanding adds only
// positive balances, so a credit on one challan does not cut another challan's debt.
QList<FamilySummary> FamilyRepository::list(const QString& search) const {
    const QString text = search.trimmed();
    QString sql = QStringLiteral("SELECT ") + familyColumns +
                  QStringLiteral(
                      ", (SELECT COUNT(*) FROM students s WHERE s.family_id = f.id) AS children,"
                      " (SELECT COUNT(*) FROM students s WHERE s.family_id = f.id AND s.") +
                  onRoll +
                  QStringLiteral(
                      ") AS on_roll,"
                      " (SELECT COALESCE(SUM(b.balance), 0) FROM challan_balances b"
                      "  JOIN students s ON s.id = b.student_id"
                      "  WHERE s.family_id = f.id AND b.balance > 0) AS outstanding"
                      " FROM families f");
    if (!text.isEmpty()) {
        // Bound, never spliced; "%" and "_" typed by the user still act as wildcards.
        sql += QStringLiteral(
            " WHERE f.name LIKE ? OR f.guardian_name LIKE ? OR f.phone LIKE ?"
            " OR EXISTS (SELECT 1 FROM students s WHERE s.family_id = f.id"
            "  AND (s.full_name LIKE ? OR s.gr_no LIKE ?))");
    }
    sql += QStringLiteral(" ORDER BY f.name COLLATE NOCASE, f.id;");
    Statement rows = m_database.prepare(sql);
    if (!text.isEmpty()) {
        const QString pattern = QStringLiteral("%") + text + QStringLiteral("%");
        rows.bindAll(pattern, pattern, pattern, pattern, pattern);
    }
    QList<FamilySummary> summaries;
    while (rows.step()) {
        summaries.append(FamilySummary{
            .family = fromRow(rows),
            .children = static_cast<int>(rows.integer(QStringLiteral("children"))),
            .onRoll = static_cast<int>(rows.integer(QStringLiteral("on_roll"))),
            .outstanding = Money(rows.integer(QStringLiteral("outstanding"))),
        });
    }
    return summaries;
}

// Rows with no sibling_order come last, because the IS NULL test gives 0 for set values and 1 for
// null. Ties fall to admission date, then id.
QList<Student> FamilyRepository::members(qint64 familyId) const {
    Statement& rows = m_database.cached(
        QStringLiteral("SELECT * FROM students WHERE family_id = ?"
                       " ORDER BY sibling_order IS NULL, sibling_order, admission_date, id;"));
    const auto done = qScopeGuard([&rows] { rows.reset(); });
    rows.bindAll(familyId);
    QList<Student> students;
    while (rows.step()) {
        students.append(StudentRepository::fromRow(rows));
    }
    return students;
}

// A whitespace-only name counts as empty.
void FamilyRepository::_checkName(const Family& family) const {
    if (family.name.trimmed().isEmpty()) {
        throw FamilyWriteException(QStringLiteral("Give the family a name."));
    }
}

// The name is trimmed and blank optional fields become null. created_at and updated_at get the
// same stamp, and the new row id is returned.
qint64 FamilyRepository::_insert(const Family& family, const QString& stamp) {
    m_database.execute(
        QStringLiteral("INSERT INTO families (name, guardian_name, guardian_cnic, phone, address,"
                       " notes, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?);"),
        family.name.trimmed(), blankToNull(family.guardianName), blankToNull(family.guardianCnic),
        blankToNull(family.phone), blankToNull(family.address), blankToNull(family.notes), stamp,
        stamp);
    return m_database.lastInsertRowId();
}

// A family with no id is inserted. Otherwise the row is updated in place and its id returned.
qint64 FamilyRepository::save(const Family& family) {
    _checkName(family);
    const QString stamp = Fmt::stamp(m_clock);
    if (!family.id) {
        return _insert(family, stamp);
    }
    const int changed = m_database.execute(
        QStringLiteral("UPDATE families SET name = ?, guardian_name = ?, guardian_cnic = ?,"
                       " phone = ?, address = ?, notes = ?, updated_at = ? WHERE id = ?;"),
        family.name.trimmed(), blankToNull(family.guardianName), blankToNull(family.guardianCnic),
        blankToNull(family.phone), blankToNull(family.address), blankToNull(family.notes), stamp,
        *family.id);
    // An edit of a family deleted meanwhile would otherwise report a save that kept nothing.
    if (changed == 0) {
        throw FamilyWriteException(missingFamilyMessage());
    }
    return *family.id;
}

// The name is checked before the transaction opens. The insert and every join then share one
// writeInTransaction call, whose message prefix heads any error.
qint64 FamilyRepository::create(const Family& family, const QList<qint64>& studentIds) {
    _checkName(family);
    return writeInTransaction<FamilyWriteException>(
        m_database, QStringLiteral("Could not create the family: "), [&] {
            const qint64 familyId = _insert(family, Fmt::stamp(m_clock));
            _joinAll(familyId, studentIds);
            return familyId;
        });
}

// _familyOf runs first, so an unknown student fails before the family is checked. Linking to the
// current family does nothing. Otherwise the student joins the end of the new family, and the
// family it left, if any, is renumbered.
void FamilyRepository::link(qint64 studentId, qint64 familyId) {
    writeInTransaction<FamilyWriteException>(
        m_database, QStringLiteral("Could not link the student: "), [&] {
            const std::optional<qint64> left = _familyOf(studentId);
            if (left == familyId) {
                return;
            }
            _requireFamily(familyId);
            _join(studentId, familyId);
            if (left) {
                _renumber(*left);
            }
        });
}

void FamilyRepository::linkAll(qint64 familyId, const QList<qint64>& studentIds) {
    writeInTransaction<FamilyWriteException>(m_database,
                                             QStringLiteral("Could not link the students: "), [&] {
                                                 // _requireFamily raises a FamilyWriteException for
                                                 // an unknown family before any student moves.
                                                 _requireFamily(familyId);
                                                 _joinAll(familyId, studentIds);
                                             });
}

// A student with no family leaves everything unchanged. Otherwise both the link and the order are
// cleared, and the old family is renumbered to close the gap.
void FamilyRepository::unlink(qint64 studentId) {
    writeInTransaction<FamilyWriteException>(
        m_database, QStringLiteral("Could not unlink the student: "), [&] {
            const std::optional<qint64> left = _familyOf(studentId);
            if (!left) {
                return;
            }
            m_database.execute(QStringLiteral("UPDATE students SET family_id = NULL,"
                                              " sibling_order = NULL WHERE id = ?;"),
                               studentId);
            _renumber(*left);
        });
}

// Positions follow the list: [7, 3] gives student 7 order 1 and student 3 order 2. The family_id
// test leaves students of other families unchanged. Members missing from the list keep their old
// numbers.
void FamilyRepository::reorder(qint64 familyId, const QList<qint64>& studentIds) {
    writeInTransaction<FamilyWriteException>(
        m_database, QStringLiteral("Could not reorder the children: "), [&] {
            Statement update = m_database.prepare(QStringLiteral(
                "UPDATE students SET sibling_order = ? WHERE id = ? AND family_id = ?;"));
            for (qsizetype index = 0; index < studentIds.size(); ++index) {
                update.bindAll(index + 1, studentIds.at(index), familyId);
                update.run();
                update.reset();
            }
        });
}

void FamilyRepository::remove(qint64 familyId) {
    m_database.execute(QStringLiteral("DELETE FROM families WHERE id = ?;"), familyId);
}

void FamilyRepository::_requireFamily(qint64 familyId) const {
    // Without this the database would refuse the link with its own words.
    if (m_database.scalar(QStringLiteral("SELECT COUNT(*) FROM families WHERE id = ?;"),
                          familyId) == 0) {
        throw FamilyWriteException(missingFamilyMessage());
    }
}

// An unknown student throws, and a student with no family gives nullopt.
std::optional<qint64> FamilyRepository::_familyOf(qint64 studentId) const {
    Statement row =
        m_database.prepare(QStringLiteral("SELECT family_id FROM students WHERE id = ?;"));
    row.bindAll(studentId);
    if (!row.step()) {
        throw FamilyWriteException(missingStudentMessage());
    }
    return row.optionalInteger(QStringLiteral("family_id"));
}

// The new order is one past the family's highest, counted before this student is in it. A family
// at 1 and 2 gives 3, and an empty family gives 1.
void FamilyRepository::_join(qint64 studentId, qint64 familyId) {
    m_database.execute(QStringLiteral("UPDATE students SET family_id = ?, sibling_order ="
                                      " (SELECT COALESCE(MAX(sibling_order), 0) + 1 FROM students"
                                      "  WHERE family_id = ?) WHERE id = ?;"),
                       familyId, familyId, studentId);
}

// Students already in the family are skipped. Each family left behind is recorded once and
// renumbered only after every join, so two students leaving the same family renumber it once.
void FamilyRepository::_joinAll(qint64 familyId, const QList<qint64>& studentIds) {
    QList<qint64> left;
    for (const qint64 studentId : studentIds) {
        const std::optional<qint64> current = _familyOf(studentId);
        if (current == familyId) {
            continue;
        }
        if (current && !left.contains(*current)) {
            left.append(*current);
        }
        _join(studentId, familyId);
    }
    for (const qint64 familyLeft : left) {
        _renumber(familyLeft);
    }
}

// Rewrites the members' order as 1 to n, following members(): values 1, 3 and null become 1, 2 and
// 3.
void FamilyRepository::_renumber(qint64 familyId) {
    const QList<Student> order = members(familyId);
    Statement update =
        m_database.prepare(QStringLiteral("UPDATE students SET sibling_order = ? WHERE id = ?;"));
    for (qsizetype index = 0; index < order.size(); ++index) {
        update.bindAll(index + 1, *order.at(index).id());
        update.run();
        update.reset();
    }
}

// A family that is gone gives nullopt. The day is taken in local time, and months are compared as
// year*12+month, so month 12 of a year (year*12+12) falls just before month 1 of the next
// (year*12+13). Each member's positive challan balances split into this month, earlier and ahead.
std::optional<FamilyDues> FamilyRepository::dues(qint64 familyId, const QDateTime& asOf) const {
    const std::optional<Family> family = byId(familyId);
    if (!family) {
        return std::nullopt;
    }
    const QDate asOfDay = asOf.toLocalTime().date();
    const qint64 asOfMonth = qint64{asOfDay.year()} * 12 + asOfDay.month();
    Statement balances = m_database.prepare(QStringLiteral(
        "SELECT"
        " COALESCE(SUM(CASE WHEN period_year * 12 + period_month = ? THEN balance END), 0)"
        "  AS this_month,"
        " COALESCE(SUM(CASE WHEN period_year * 12 + period_month < ? THEN balance END), 0)"
        "  AS earlier,"
        " COALESCE(SUM(CASE WHEN period_year * 12 + period_month > ? THEN balance END), 0)"
        "  AS ahead"
        " FROM challan_balances WHERE student_id = ? AND balance > 0;"));
    Statement advances =
        m_database.prepare(QStringLiteral("SELECT COALESCE(SUM(remaining), 0) FROM advance_balances"
                                          " WHERE student_id = ? AND remaining > 0;"));
    // Both statements are prepared once, rebound for each member, and reset before the next. A sum
    // over no rows still returns one row of zeros, so every member gets an entry.
    FamilyDues dues{.family = *family, .children = {}, .asOf = asOf};
    for (const Student& member : members(familyId)) {
        balances.bindAll(asOfMonth, asOfMonth, asOfMonth, *member.id());
        balances.step();
        advances.bindAll(*member.id());
        advances.step();
        dues.children.append(ChildDues{
            .student = member,
            .thisMonth = Money(balances.integer(QStringLiteral("this_month"))),
            .earlier = Money(balances.integer(QStringLiteral("earlier"))),
            .ahead = Money(balances.integer(QStringLiteral("ahead"))),
            .advance = Money(advances.integer(0)),
        });
        balances.reset();
        advances.reset();
    }
    return dues;
}

}  // namespace nivora
