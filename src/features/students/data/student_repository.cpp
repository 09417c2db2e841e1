/*
 * Maps the students table to Student values and back over one Database connection. fromRow builds
 * every Student; list and byId read; save, remove and promote write through writeInTransaction
 * with StudentWriteException sentences meant for the user. suggestGrNo and suggestRollNo share
 * nextNumber, which finds the largest leading decimal number among candidate rows and adds one to
 * it as text. birthdays reads active students with a date of birth and leaves the window and the
 * order to birthdaysBetween. The refusals the code can foresee, such as taking a student off the
 * roll by an edit or deleting one who has challans or advance receipts, are checked before any
 * statement changes a row.
 */
#include "features/students/data/student_repository.h"

#include "core/database/archive_doubt.h"
#include "core/database/database.h"
#include "core/database/database_exception.h"
#include "core/database/statement.h"
#include "core/database/write_in_transaction.h"
#include "core/fmt.h"
#include "features/students/domain/student_write_exception.h"

#include <QStringList>
#include <QStringView>

#include <sqlite3.h>

namespace nivora {

namespace {

// The stored status text of an active student; promote, countIn and birthdays bind it directly
// rather than going through StudentStatus.
const QString activeText = QStringLiteral("active");

// An absent or invalid date becomes nothing rather than text, so a default QDate() never reaches
// the table as a date.
std::optional<QString> dateText(const std::optional<QDate>& date) {
    if (!date || !date->isValid()) {
        return std::nullopt;
    }
    return Fmt::iso(*date);
}

// A required text column: trimmed, and never NULL, so that an empty entry is stored as
// typed rather than failing as a missing value.
QString requiredText(const QString& text) {
    const QString trimmed = text.trimmed();
    // Trimming a null QString gives a null one, so a non-null empty string is put in its place.
    return trimmed.isNull() ? QString::fromLatin1("") : trimmed;
}

// One more than the largest number that leads the texts of the first column, as decimal
// text; "1" when no text begins with a digit. The digits are added as text, so a number of
// any length gets a correct successor.
QString nextNumber(Statement& rows) {
    // Holds digits without leading zeros, so a longer text is always the larger number and texts
    // of equal length compare correctly as text.
    QString largest;
    while (rows.step()) {
        const QString text = rows.text(0);
        qsizetype end = 0;
        // Only the leading run of ASCII digits counts: "12A" gives "12", while "A12" gives
        // nothing.
        while (end < text.size() && text.at(end) >= u'0' && text.at(end) <= u'9') {
            ++end;
        }
        QStringView digits = QStringView(text).first(end);
        // Leading zeros are dropped down to one digit, so "007" compares as "7" and "000" as "0".
        while (digits.size() > 1 && digits.front() == u'0') {
            digits = digits.sliced(1);
        }
        // A text that does not begin with a digit is skipped; the GLOB in both callers already
        // leaves such rows out.
        if (digits.isEmpty()) {
            continue;
        }
        // With "9" and "10", the longer "10" wins; with "12" and "21", the lengths are equal, the
        // texts compare, and "21" wins.
        if (digits.size() > largest.size() ||
            (digits.size() == largest.size() && digits.compare(largest) > 0)) {
            largest = digits.toString();
        }
    }
    if (largest.isEmpty()) {
        return QStringLiteral("1");
    }
    // Adds one from the right: each trailing 9 becomes 0 and carries left, so "199" becomes "200",
    // and "99" becomes "00" and then gets a leading 1 to make "100".
    qsizetype position = largest.size() - 1;
    while (position >= 0 && largest.at(position) == u'9') {
        largest[position] = u'0';
        --position;
    }
    if (position < 0) {
        largest.prepend(u'1');
    } else {
        largest[position] = QChar(largest.at(position).unicode() + 1);
    }
    return largest;
}

}  // namespace

Student StudentRepository::fromRow(const Statement& row) {
    // A missing status is passed on as empty text, leaving StudentStatus::fromDb to decide what it
    // maps to.
    const std::optional<QString> status = row.optionalText(QStringLiteral("status"));
    // Columns are read by name, so any query that selects them under these names will do. An
    // admission date that parseIso gives nothing for becomes an invalid QDate, while dob and
    // left_on stay optional.
    return Student({
        .id = row.integer(QStringLiteral("id")),
        .grNo = row.text(QStringLiteral("gr_no")),
        .rollNo = row.optionalText(QStringLiteral("roll_no")),
        .fullName = row.text(QStringLiteral("full_name")),
        .fatherName = row.text(QStringLiteral("father_name")),
        .fatherCnic = row.optionalText(QStringLiteral("father_cnic")),
        .bFormNo = row.optionalText(QStringLiteral("b_form_no")),
        .guardianPhone = row.optionalText(QStringLiteral("guardian_phone")),
        .gender = Gender::fromDb(row.optionalText(QStringLiteral("gender"))),
        .dob = Fmt::parseIso(row.optionalText(QStringLiteral("dob"))),
        .address = row.optionalText(QStringLiteral("address")),
        .classId = row.integer(QStringLiteral("class_id")),
        .admissionDate =
            Fmt::parseIso(row.optionalText(QStringLiteral("admission_date"))).value_or(QDate()),
        .status = StudentStatus::fromDb(status.value_or(QString())),
        .notes = row.optionalText(QStringLiteral("notes")),
        .leftOn = Fmt::parseIso(row.optionalText(QStringLiteral("left_on"))),
        .leavingNote = row.optionalText(QStringLiteral("leaving_note")),
        .familyId = row.optionalInteger(QStringLiteral("family_id")),
        .siblingOrder = row.optionalInteger(QStringLiteral("sibling_order")),
    });
}

// Conditions and bindings are built in the same order (status, class, search), so the positional
// placeholders line up; changing one sequence without the other binds values to the wrong columns.
QList<Student> StudentRepository::list(const StudentFilters& filters) const {
    QStringList conditions;
    if (filters.status()) {
        conditions << QStringLiteral("status = ?");
    }
    if (filters.classId()) {
        conditions << QStringLiteral("class_id = ?");
    }
    // A blank or all-space search adds no condition.
    const QString search = filters.search().trimmed();
    if (!search.isEmpty()) {
        // One pattern is tested against four columns, so four binds follow; SQLite's LIKE ignores
        // case for ASCII letters.
        conditions << QStringLiteral(
            "(full_name LIKE ? OR father_name LIKE ? OR gr_no LIKE ? OR roll_no LIKE ?)");
    }
    QString sql = QStringLiteral("SELECT * FROM students ");
    if (!conditions.isEmpty()) {
        sql += QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    // CAST of a NULL roll number is NULL, which SQLite sorts first; "12A" casts to 12, and a text
    // with no leading digits casts to 0.
    sql += QStringLiteral(" ORDER BY CAST(roll_no AS INTEGER), full_name;");

    Statement statement = m_database.prepare(sql);
    // SQLite parameters are numbered from 1.
    int index = 1;
    if (filters.status()) {
        statement.bind(index++, filters.status()->dbValue());
    }
    if (filters.classId()) {
        statement.bind(index++, *filters.classId());
    }
    if (!search.isEmpty()) {
        const QString pattern = QStringLiteral("%") + search + QStringLiteral("%");
        for (int column = 0; column < 4; ++column) {
            statement.bind(index++, pattern);
        }
    }
    QList<Student> students;
    while (statement.step()) {
        students.push_back(fromRow(statement));
    }
    return students;
}

std::optional<Student> StudentRepository::byId(qint64 id) const {
    Statement statement =
        m_database.prepare(QStringLiteral("SELECT * FROM students WHERE id = ?;"));
    statement.bind(1, id);
    // An id with no row gives nothing rather than throwing.
    if (!statement.step()) {
        return std::nullopt;
    }
    return fromRow(statement);
}

qint64 StudentRepository::save(const Student& student) {
    const Student::Fields& fields = student.fields();
    // Only an update can be refused here, when an edit moves a stored on-roll student off the
    // roll. A student already off the roll may be saved with an off-roll status, and an id with no
    // stored row is not refused at this point.
    if (fields.id && !fields.status.isOnRoll()) {
        const std::optional<Student> stored = byId(*fields.id);
        if (stored && stored->status().isOnRoll()) {
            throw StudentWriteException(QStringLiteral(
                "Use Leave school to take a student off the roll, so their remaining challans "
                "and advance are dealt with."));
        }
    }

    // A blank or all-space roll number is written as NULL rather than as empty text, which also
    // makes it sort first in the roster.
    std::optional<QString> rollNo;
    if (fields.rollNo && !fields.rollNo->trimmed().isEmpty()) {
        rollNo = fields.rollNo->trimmed();
    }
    std::optional<QString> gender;
    if (fields.gender) {
        gender = fields.gender->dbValue();
    }
    // One binder serves both statements: its fourteen values fill placeholders 1 to 14 in the same
    // column order in the INSERT and the UPDATE. An invalid admission date is written as empty
    // text, not NULL.
    const auto bindColumns = [&](Statement& statement) {
        statement.bindAll(requiredText(fields.grNo), rollNo, requiredText(fields.fullName),
                          requiredText(fields.fatherName), fields.fatherCnic, fields.bFormNo,
                          fields.guardianPhone, gender, dateText(fields.dob), fields.address,
                          fields.classId, dateText(fields.admissionDate).value_or(QString()),
                          fields.status.dbValue(), fields.notes);
    };

    // A DatabaseException raised by the body is handed to explainRefusedSave, which gives the
    // sentence for the StudentWriteException.
    return writeInTransaction<StudentWriteException>(
        m_database,
        [&](const DatabaseException& error) {
            return explainRefusedSave(student, error.message());
        },
        [&]() -> qint64 {
            if (!fields.id) {
                Statement insert = m_database.prepare(QStringLiteral(
                    "INSERT INTO students (gr_no, roll_no, full_name, father_name, father_cnic,"
                    " b_form_no, guardian_phone, gender, dob, address, class_id, admission_date,"
                    " status, notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"));
                bindColumns(insert);
                insert.run();
                // The id of the row this insert created on this connection.
                return m_database.lastInsertRowId();
            }
            // A student brought back onto the roll loses the leaving date and note in the same
            // statement, so the row is never left half changed.
            const QString leavingColumns =
                fields.status.isOnRoll() ? QStringLiteral(", left_on = NULL, leaving_note = NULL")
                                         : QString();
            Statement update = m_database.prepare(
                QStringLiteral(
                    "UPDATE students SET gr_no = ?, roll_no = ?, full_name = ?,"
                    " father_name = ?, father_cnic = ?, b_form_no = ?, guardian_phone = ?,"
                    " gender = ?, dob = ?, address = ?, class_id = ?, admission_date = ?,"
                    " status = ?, notes = ?") +
                leavingColumns + QStringLiteral(" WHERE id = ?;"));
            bindColumns(update);
            // The id follows the fourteen column values; the optional leaving columns set NULL
            // literally and take no placeholder, so 15 is right either way.
            update.bind(15, *fields.id);
            update.run();
            return *fields.id;
        });
}

QString StudentRepository::explainRefusedSave(const Student& student,
                                              const QString& databaseMessage) const {
    // The message is matched without regard to case: naming students.gr_no means a duplicate GR
    // number, any other message naming roll_no means a roll number already used in the class, and
    // anything else is passed on after a general prefix.
    const QString lowered = databaseMessage.toLower();
    if (lowered.contains(QStringLiteral("students.gr_no"))) {
        return QStringLiteral("GR No ") + student.grNo() +
               QStringLiteral(" already belongs to another student.");
    }
    if (lowered.contains(QStringLiteral("roll_no"))) {
        // A student without a roll number prints it as empty text.
        return QStringLiteral("Roll No ") + student.rollNo().value_or(QString()) +
               QStringLiteral(
                   " is already used in this class. Roll numbers only need to be"
                   " unique within a class.");
    }
    return QStringLiteral("Could not save this student: ") + databaseMessage;
}

void StudentRepository::remove(qint64 id) {
    const QString hasChallans = QStringLiteral(
        "This student already has fee challans, so deleting them would leave gaps in your "
        "collection records. Use Leave school instead, which keeps their history and deals "
        "with what they leave behind.");
    const auto explain = [&hasChallans](const DatabaseException& error) {
        // Only the challans' reference refuses the delete of a student; anything else (a
        // locked or read-only file, a trigger) is a different failure and is named as such.
        if (error.isForeignKeyRefusal()) {
            return hasChallans;
        }
        return QStringLiteral("Could not delete this student: ") + error.message();
    };
    // The checks run in the order of their messages: challans (live or archived), then advance
    // receipts, then an archive that may hold challans but cannot be read. The first one that
    // applies is the one the user sees.
    writeInTransaction<StudentWriteException>(m_database, explain, [&] {
        // Challans an archive took are out of the reach of the reference, but the archive
        // still holds them under this student.
        if (m_database.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM challans"
                                             " WHERE student_id = ?)"
                                             " OR EXISTS (SELECT 1 FROM archived_challans"
                                             " WHERE student_id = ?);"),
                              id, id) != 0) {
            throw StudentWriteException(hasChallans);
        }
        // An advance is the row of a receipt, and would go with the student: the money would
        // be lost and the receipt's number, no longer on any row, issued again.
        QStringList receipts;
        // One row per receipt number, in the order its earliest advance row was made, so each
        // receipt is named once.
        Statement held = m_database.prepare(QStringLiteral(
            "SELECT receipt_no FROM advance_credits WHERE student_id = ? AND receipt_no IS NOT NULL"
            " GROUP BY receipt_no ORDER BY MIN(id);"));
        held.bindAll(id);
        while (held.step()) {
            receipts << held.text(0);
        }
        if (!receipts.isEmpty()) {
            const bool one = receipts.size() == 1;
            // One receipt reads "receipt R1", two read "receipts R1 and R2", and three read
            // "receipts R1, R2 and R3".
            const QString named = one ? QStringLiteral("receipt ") + receipts.constFirst()
                                      : QStringLiteral("receipts ") +
                                            receipts.mid(0, receipts.size() - 1).join(u", ") +
                                            QStringLiteral(" and ") + receipts.constLast();
            throw StudentWriteException(
                QStringLiteral("This student holds an advance taken on ") + named +
                (one ? QStringLiteral(", so deleting them would lose that receipt. Void it first "
                                      "if it was a mistake, or use Leave school instead.")
                     : QStringLiteral(", so deleting them would lose those receipts. Void them "
                                      "first if they were a mistake, or use Leave school "
                                      "instead.")));
        }
        // A session archive that may hold this student's challans also stops the delete; the
        // sentence names the session and adds the text that unreadFile gives.
        if (const std::optional<ArchiveDoubt> doubt = ArchiveDoubt::challansOf(m_database, id)) {
            throw StudentWriteException(
                QStringLiteral("This student cannot be deleted yet: the archive of the session "
                               "%1 may hold their fee challans, and ")
                    .arg(doubt->name) +
                doubt->unreadFile());
        }
        // Reached only when every check above passed.
        m_database.execute(QStringLiteral("DELETE FROM students WHERE id = ?;"), id);
    });
}

int StudentRepository::promote(qint64 fromClassId, qint64 toClassId) {
    // Promoting a class into itself changes nothing and opens no transaction.
    if (fromClassId == toClassId) {
        return 0;
    }
    return writeInTransaction<StudentWriteException>(
        m_database, QStringLiteral("Could not promote this class: "), [&] {
            // Only active students move, and the count of changed rows is returned. Roll numbers
            // are cleared so that numbers from the old class do not clash in the new one.
            return m_database.execute(
                QStringLiteral("UPDATE students SET class_id = ?, roll_no = NULL"
                               " WHERE class_id = ? AND status = ?;"),
                toClassId, fromClassId, activeText);
        });
}

int StudentRepository::countIn(qint64 classId) const {
    // Only active students are counted, the same ones promote would move.
    return static_cast<int>(m_database.scalar(
        QStringLiteral("SELECT COUNT(*) c FROM students WHERE class_id = ? AND status = ?;"),
        classId, activeText));
}

QString StudentRepository::suggestGrNo() const {
    // GLOB is case-sensitive and matches texts whose first character is a digit. For example, GR
    // numbers "9", "10A" and "007" reduce to 9, 10 and 7, so the suggestion is "11".
    Statement statement =
        m_database.prepare(QStringLiteral("SELECT gr_no FROM students WHERE gr_no GLOB '[0-9]*';"));
    return nextNumber(statement);
}

QString StudentRepository::suggestRollNo(qint64 classId) const {
    Statement statement = m_database.prepare(QStringLiteral(
        "SELECT roll_no FROM students WHERE class_id = ? AND roll_no GLOB '[0-9]*';"));
    statement.bind(1, classId);
    return nextNumber(statement);
}

QList<Birthday> StudentRepository::birthdays(const QDate& first, const QDate& last) const {
    // Only active students with a stored dob are read. class_name joins the class name and section
    // with " - ", and the inner join leaves out a student whose class_id has no classes row.
    Statement statement = m_database.prepare(
        QStringLiteral("SELECT s.id AS id, s.full_name AS full_name, s.father_name AS father_name,"
                       " s.gr_no AS gr_no, s.guardian_phone AS guardian_phone, s.dob AS dob,"
                       " c.name || ' - ' || c.section AS class_name"
                       " FROM students s JOIN classes c ON c.id = s.class_id"
                       " WHERE s.status = ? AND s.dob IS NOT NULL;"));
    statement.bind(1, activeText);
    QList<BirthdaySource> sources;
    while (statement.step()) {
        const std::optional<QDate> dob =
            Fmt::parseIso(statement.optionalText(QStringLiteral("dob")));
        // A dob text that parseIso gives nothing for is skipped rather than treated as an error.
        if (!dob) {
            continue;
        }
        sources.push_back({
            .id = statement.integer(QStringLiteral("id")),
            .name = statement.text(QStringLiteral("full_name")),
            .fatherName = statement.text(QStringLiteral("father_name")),
            .grNo = statement.text(QStringLiteral("gr_no")),
            .className = statement.text(QStringLiteral("class_name")),
            .guardianPhone = statement.optionalText(QStringLiteral("guardian_phone")),
            .dob = *dob,
        });
    }
    // The window, the handling of years and the order are all left to birthdaysBetween.
    return birthdaysBetween(sources, first, last);
}

}  // namespace nivora
