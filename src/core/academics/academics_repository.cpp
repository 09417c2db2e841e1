/*
 * Reads and writes the academic structure through prepared SQL on one database. Every write runs
 * inside writeInTransaction. Its error text comes either from a fixed prefix or from an explain
 * function that builds a sentence from the DatabaseException. Updates by id pass the changed-row
 * count to requireUpdated, so an id that matched nothing is refused. The batch writes first park
 * each stored row under a set-aside name, then call the single-row upsert for each row inside the
 * same outer write. The private readers at the end turn a statement's current row into a value by
 * column name.
 */
#include "core/academics/academics_repository.h"

#include "core/academics/academics_exception.h"
#include "core/database/database.h"
#include "core/database/write_in_transaction.h"
#include "core/fmt.h"
#include "core/utils/stored_text.h"

namespace nivora {

namespace {

// The short code as stored: trimmed and upper-cased, NULL when that leaves nothing.
std::optional<QString> _shortCodeOrNull(const QString& shortCode) {
    // Example: " ab1 " is stored as "AB1"; a code of only spaces trims to nothing and is stored as
    // NULL.
    const QString code = shortCode.trimmed().toUpper();
    return code.isEmpty() ? std::nullopt : std::optional<QString>(code);
}

// An update by id that matched no row must not pass for a saved change.
void requireUpdated(int changedRows, const QString& what) {
    // Only used after UPDATE ... WHERE id = ?, so a count of zero can only mean the id matched no
    // row.
    if (changedRows == 0) {
        throw AcademicsException(
            QStringLiteral("This %1 is no longer in the database. Reload the list and try again.")
                .arg(what));
    }
}

// A delete the database refused: a row that other records still refer to is named as such.
auto explainRefusedDelete(const QString& what, const QString& stillUsed) {
    return [what, stillUsed](const DatabaseException& error) {
        // A foreign-key refusal means another row still points at this one, so the fixed sentence
        // replaces the database text; any other error keeps that text after the prefix.
        if (error.isForeignKeyRefusal()) {
            return stillUsed;
        }
        return QStringLiteral("Could not delete this %1: ").arg(what) + error.message();
    };
}

// A name no one can type, one for each row: a row holds it only inside a write that gives the
// row its own name again before it ends.
QString setAsideName(qint64 id) {
    // The name is a leading control character followed by the id, so two set-aside rows never
    // share a name, and none can clash with a typed name.
    return QStringLiteral("\u0001%1").arg(id);
}

// Writes the rows as one, in order: every stored row first leaves its name through `setAside`,
// so that the rows can take each other's names whatever the order.
template <typename Row, typename Upsert>
QList<qint64> writeTogether(Database& database, const QList<Row>& rows, const QString& prefix,
                            const QString& setAside, Upsert upsert) {
    return writeInTransaction<AcademicsException>(database, prefix, [&] {
        // First pass: only rows that already have an id are stored, so only they can hold a name
        // another row in the list is about to take.
        for (const Row& row : rows) {
            if (row.id) {
                database.execute(setAside, setAsideName(*row.id), *row.id);
            }
        }
        QList<qint64> ids;
        // Second pass, in the given order. Example: rows 1 "X" and 2 "Y" trading names are first
        // renamed to their set-aside names, so giving 1 "Y" and then 2 "X" never meets a taken
        // name. Each upsert runs its own write inside this one, and a throw from any row refuses
        // the whole batch.
        for (const Row& row : rows) {
            ids.append(upsert(row));
        }
        return ids;
    });
}

}  // namespace

QList<Session> AcademicsRepository::sessions() const {
    // Newest session first; sessions that share a start date are ordered by wing.
    Statement rows = m_database.prepare(
        QStringLiteral("SELECT * FROM sessions ORDER BY start_date DESC, wing;"));
    QList<Session> sessions;
    while (rows.step()) {
        sessions.append(_session(rows));
    }
    return sessions;
}

QList<SchoolClass> AcademicsRepository::classes(std::optional<qint64> sessionId) const {
    // Two statements because only the filtered one has a parameter to bind.
    Statement rows =
        sessionId ? m_database.prepare(QStringLiteral("SELECT * FROM classes WHERE session_id = ?"
                                                      " ORDER BY sort_order, name, section;"))
                  : m_database.prepare(QStringLiteral(
                        "SELECT * FROM classes ORDER BY sort_order, name, section;"));
    if (sessionId) {
        rows.bind(1, *sessionId);
    }
    QList<SchoolClass> classes;
    while (rows.step()) {
        classes.append(_class(rows));
    }
    return classes;
}

QList<FeeHead> AcademicsRepository::feeHeads(bool activeOnly) const {
    Statement rows = m_database.prepare(
        activeOnly ? QStringLiteral("SELECT * FROM fee_heads WHERE is_active = 1"
                                    " ORDER BY sort_order, name;")
                   : QStringLiteral("SELECT * FROM fee_heads ORDER BY sort_order, name;"));
    QList<FeeHead> heads;
    while (rows.step()) {
        heads.append(_feeHead(rows));
    }
    return heads;
}

qint64 AcademicsRepository::upsertSession(const Session& session) {
    const auto explain = [&session](const DatabaseException& error) {
        // A database message that mentions sessions.name is read as the name already being taken.
        // The wing is added only when one is set, e.g. "A session named "Spring" already exists
        // for the North wing."
        if (error.message().contains(QStringLiteral("sessions.name"))) {
            QString sentence =
                QStringLiteral("A session named \"%1\" already exists").arg(session.name.trimmed());
            if (!session.wing.trimmed().isEmpty()) {
                sentence += QStringLiteral(" for the %1 wing").arg(session.wing.trimmed());
            }
            return sentence + QStringLiteral(". Use a different name or year.");
        }
        return QStringLiteral("Could not save this session: ") + error.message();
    };
    return writeInTransaction<AcademicsException>(m_database, explain, [&] {
        // Name and wing pass through storedText before writing; dates are stored as ISO text,
        // which _session parses back.
        const QString name = storedText(session.name);
        const QString wing = storedText(session.wing);
        const QString start = Fmt::iso(session.startDate);
        const QString end = Fmt::iso(session.endDate);
        if (!session.id) {
            m_database.execute(
                QStringLiteral("INSERT INTO sessions (name, wing, start_date, end_date,"
                               " is_active) VALUES (?, ?, ?, ?, ?);"),
                name, wing, start, end, session.isActive);
            // The new id is read with lastInsertRowId straight after the INSERT, inside the same
            // write.
            return m_database.lastInsertRowId();
        }
        requireUpdated(m_database.execute(QStringLiteral("UPDATE sessions SET name = ?, wing = ?,"
                                                         " start_date = ?, end_date = ?,"
                                                         " is_active = ? WHERE id = ?;"),
                                          name, wing, start, end, session.isActive, *session.id),
                       QStringLiteral("session"));
        return *session.id;
    });
}

qint64 AcademicsRepository::upsertClass(const SchoolClass& schoolClass) {
    return writeInTransaction<AcademicsException>(
        m_database, QStringLiteral("Could not save this class: "), [&] {
            const QString name = storedText(schoolClass.name);
            const QString section = storedText(schoolClass.section);
            if (!schoolClass.id) {
                m_database.execute(QStringLiteral("INSERT INTO classes (name, section, session_id,"
                                                  " sort_order) VALUES (?, ?, ?, ?);"),
                                   name, section, schoolClass.sessionId, schoolClass.sortOrder);
                return m_database.lastInsertRowId();
            }
            // The class's current session is read before the update, so a move can be told apart
            // from an edit in place.
            const qint64 movedFrom = m_database.scalar(
                QStringLiteral("SELECT session_id FROM classes WHERE id = ?;"), *schoolClass.id);
            requireUpdated(
                m_database.execute(QStringLiteral("UPDATE classes SET name = ?, section = ?,"
                                                  " session_id = ?, sort_order = ?"
                                                  " WHERE id = ?;"),
                                   name, section, schoolClass.sessionId, schoolClass.sortOrder,
                                   *schoolClass.id),
                QStringLiteral("class"));
            if (movedFrom != schoolClass.sessionId) {
                // The terms of the session it left list only that session's classes: a charge
                // kept there could be neither seen nor removed, and would still be billed.
                m_database.execute(
                    QStringLiteral("DELETE FROM term_charges WHERE class_id = ? AND term_id IN"
                                   " (SELECT id FROM terms WHERE session_id <> ?);"),
                    *schoolClass.id, schoolClass.sessionId);
                // The class's own dates for terms of other sessions are dropped by the same rule
                // as the charges.
                m_database.execute(
                    QStringLiteral("DELETE FROM term_class_periods WHERE class_id = ? AND term_id"
                                   " IN (SELECT id FROM terms WHERE session_id <> ?);"),
                    *schoolClass.id, schoolClass.sessionId);
            }
            return *schoolClass.id;
        });
}

QList<qint64> AcademicsRepository::upsertSessions(const QList<Session>& sessions) {
    // Only the name column is set aside; the row's other columns stay until its upsert runs.
    return writeTogether(m_database, sessions, QStringLiteral("Could not save the sessions: "),
                         QStringLiteral("UPDATE sessions SET name = ? WHERE id = ?;"),
                         [this](const Session& session) { return upsertSession(session); });
}

QList<qint64> AcademicsRepository::upsertClasses(const QList<SchoolClass>& classes) {
    // Same two-pass write as for sessions, again parking only the name.
    return writeTogether(
        m_database, classes, QStringLiteral("Could not save the classes: "),
        QStringLiteral("UPDATE classes SET name = ? WHERE id = ?;"),
        [this](const SchoolClass& schoolClass) { return upsertClass(schoolClass); });
}

qint64 AcademicsRepository::upsertFeeHead(const FeeHead& feeHead) {
    return writeInTransaction<AcademicsException>(
        m_database, QStringLiteral("Could not save this fee head: "), [&] {
            const QString name = storedText(feeHead.name);
            // Kind, amount and months are turned into their stored forms: the kind's database
            // text, the amount in paisa, and the integer mask from Months::mask.
            const QString kind = FeeHeadKinds::dbValue(feeHead.kind);
            const qint64 amount = feeHead.defaultAmount.paisa();
            const int months = Months::mask(feeHead.activeMonths);
            const std::optional<QString> shortCode = _shortCodeOrNull(feeHead.shortCode);
            if (!feeHead.id) {
                m_database.execute(
                    QStringLiteral("INSERT INTO fee_heads (name, kind, default_amount,"
                                   " is_active, sort_order, active_months, short_code)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?);"),
                    name, kind, amount, feeHead.isActive, feeHead.sortOrder, months, shortCode);
                return m_database.lastInsertRowId();
            }
            requireUpdated(m_database.execute(
                               QStringLiteral("UPDATE fee_heads SET name = ?, kind = ?,"
                                              " default_amount = ?, is_active = ?, sort_order = ?,"
                                              " active_months = ?, short_code = ? WHERE id = ?;"),
                               name, kind, amount, feeHead.isActive, feeHead.sortOrder, months,
                               shortCode, *feeHead.id),
                           QStringLiteral("fee head"));
            return *feeHead.id;
        });
}

qint64 AcademicsRepository::upsertTerm(const Term& term) {
    return writeInTransaction<AcademicsException>(
        m_database, QStringLiteral("Could not save this term: "), [&] {
            const QString name = storedText(term.name);
            const TermPeriod& p = term.period;
            // The session is written only on insert; the UPDATE below leaves session_id out, so a
            // term stays in the session it was created in.
            if (!term.id) {
                m_database.execute(
                    QStringLiteral("INSERT INTO terms (session_id, name, start_year, start_month,"
                                   " end_year, end_month, billing_year, billing_month, sort_order)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);"),
                    term.sessionId, name, p.startYear, p.startMonth, p.endYear, p.endMonth,
                    p.billingYear, p.billingMonth, term.sortOrder);
                return m_database.lastInsertRowId();
            }
            requireUpdated(m_database.execute(
                               QStringLiteral("UPDATE terms SET name = ?, start_year = ?,"
                                              " start_month = ?, end_year = ?, end_month = ?,"
                                              " billing_year = ?, billing_month = ?, sort_order = ?"
                                              " WHERE id = ?;"),
                               name, p.startYear, p.startMonth, p.endYear, p.endMonth,
                               p.billingYear, p.billingMonth, term.sortOrder, *term.id),
                           QStringLiteral("term"));
            return *term.id;
        });
}

void AcademicsRepository::deleteClass(qint64 classId) {
    // A single DELETE; a foreign-key refusal surfaces as the class-in-use sentence instead of the
    // database text.
    writeInTransaction<AcademicsException>(
        m_database,
        explainRefusedDelete(
            QStringLiteral("class"),
            QStringLiteral("This class still has students, so it cannot be deleted.")),
        [&] { m_database.execute(QStringLiteral("DELETE FROM classes WHERE id = ?;"), classId); });
}

void AcademicsRepository::deleteTerm(qint64 termId) {
    // Same pattern as deleteClass, with a term-in-use sentence for a foreign-key refusal.
    writeInTransaction<AcademicsException>(
        m_database,
        explainRefusedDelete(QStringLiteral("term"),
                             QStringLiteral("This term is still in use, so it cannot be deleted.")),
        [&] { m_database.execute(QStringLiteral("DELETE FROM terms WHERE id = ?;"), termId); });
}

bool AcademicsRepository::classInUse(qint64 classId) const {
    // EXISTS yields 0 or 1, and the query has no filter on roll status, so any student row with
    // this class id gives true.
    return m_database.scalar(
               QStringLiteral("SELECT EXISTS (SELECT 1 FROM students WHERE class_id = ?);"),
               classId) != 0;
}

Session AcademicsRepository::_session(const Statement& row) {
    Session session;
    session.id = row.integer("id");
    session.name = row.text("name");
    session.wing = storedText(row.text("wing"));
    // A stored date that does not parse becomes a null QDate instead of failing the read.
    session.startDate = Fmt::parseIso(row.text("start_date")).value_or(QDate());
    session.endDate = Fmt::parseIso(row.text("end_date")).value_or(QDate());
    // Only a stored 1 counts as active; any other value reads as inactive.
    session.isActive = row.integer("is_active") == 1;
    return session;
}

SchoolClass AcademicsRepository::_class(const Statement& row) {
    return SchoolClass{row.integer("id"), row.text("name"), row.text("section"),
                       row.integer("session_id"), static_cast<int>(row.integer("sort_order"))};
}

FeeHead AcademicsRepository::_feeHead(const Statement& row) {
    FeeHead head;
    head.id = row.integer("id");
    head.name = row.text("name");
    head.kind = FeeHeadKinds::fromDb(row.text("kind"));
    head.shortCode = storedText(row.text("short_code"));
    head.defaultAmount = Money(row.integer("default_amount"));
    head.isActive = row.integer("is_active") == 1;
    head.sortOrder = static_cast<int>(row.integer("sort_order"));
    // The stored integer mask is turned back into a month set, the reverse of the Months::mask
    // call in upsertFeeHead.
    head.activeMonths = Months::of(static_cast<int>(row.integer("active_months")));
    return head;
}

Term AcademicsRepository::_term(const Statement& row) {
    return Term{row.integer("id"), row.integer("session_id"), row.text("name"), _period(row),
                static_cast<int>(row.integer("sort_order"))};
}

TermPeriod AcademicsRepository::_period(const Statement& row) {
    // Reads a column by name and narrows the stored 64-bit integer to int.
    const auto number = [&row](const char* column) {
        return static_cast<int>(row.integer(QString::fromLatin1(column)));
    };
    // The same six columns, in the order upsertTerm writes them: start year and month, end year
    // and month, then billing year and month.
    return TermPeriod{number("start_year"), number("start_month"),  number("end_year"),
                      number("end_month"),  number("billing_year"), number("billing_month")};
}

}  // namespace nivora
