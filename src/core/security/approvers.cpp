/*
 * Reads and changes the approvers table, checking PINs against stored hashes and timing locks by
 * the clock. verify() is the centre: it loads the active row, refuses while a lock lasts, and on a
 * right PIN clears the count and lock, while a wrong one raises the count or, at the fifth, sets a
 * lock. Each change to the list runs its name and PIN checks first, then authorizeOwner(), which
 * is verify() plus a role check, and only then writes. Every write goes through writeInTransaction
 * with a message prefix.
 */
#include "core/security/approvers.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/database/write_in_transaction.h"
#include "core/fmt.h"
#include "core/security/approver_exception.h"
#include "core/security/pin_hash.h"
#include "core/utils/clock.h"

namespace nivora {

namespace {

// The same words ApprovalController shows when no one is picked, used here for an id with no
// active row.
const QString pickSomeone = QStringLiteral("Pick who is approving this.");
// Shared by activeById() and verify(): a removed person's row is never found, so they can neither
// approve nor be looked up as active.
const QString activeRowSql =
    QStringLiteral("SELECT * FROM approvers WHERE id = ? AND is_active = 1;");

}  // namespace

// Builds an Approver from the current row; a role other than "owner" reads as approver, and
// locked_until goes through Fmt::parseStamp.
Approver Approvers::fromRow(const Statement& row) {
    return Approver(row.integer(QStringLiteral("id")), row.text(QStringLiteral("name")),
                    ApproverRole::fromDb(row.text(QStringLiteral("role"))),
                    Fmt::parseStamp(row.optionalText(QStringLiteral("locked_until"))));
}

QList<Approver> Approvers::active() const {
    // role = 'owner' is 1 for owners, so DESC lists them first; within each group names sort
    // ignoring case.
    Statement statement =
        m_database.prepare(QStringLiteral("SELECT * FROM approvers WHERE is_active = 1"
                                          " ORDER BY role = 'owner' DESC, name COLLATE NOCASE;"));
    QList<Approver> people;
    while (statement.step()) {
        people.push_back(fromRow(statement));
    }
    return people;
}

bool Approvers::anyone() const {
    return !active().empty();
}

QMap<qint64, QString> Approvers::names() const {
    Statement statement = m_database.prepare(QStringLiteral("SELECT id, name FROM approvers;"));
    QMap<qint64, QString> names;
    while (statement.step()) {
        names.insert(statement.integer(QStringLiteral("id")),
                     statement.text(QStringLiteral("name")));
    }
    return names;
}

std::optional<Approver> Approvers::activeById(qint64 approverId) const {
    Statement statement = m_database.prepare(activeRowSql);
    statement.bind(1, approverId);
    if (!statement.step()) {
        return std::nullopt;
    }
    return fromRow(statement);
}

VerifiedApproval Approvers::verify(qint64 approverId, const QString& pin) {
    Statement statement = m_database.prepare(activeRowSql);
    statement.bind(1, approverId);
    // An unknown or removed id gets the same message as when no one was picked.
    if (!statement.step()) {
        throw ApproverException(pickSomeone);
    }
    const Approver person = fromRow(statement);
    // The hash and count come from the row read before any write, so wrongTries is the count
    // stored before this try.
    const QString storedPin = statement.text(QStringLiteral("pin_hash"));
    const qint64 wrongTries = statement.integer(QStringLiteral("failed_attempts"));

    const QDateTime now = m_clock.now();
    // While the lock lasts even the right PIN is refused, and nothing is counted.
    if (person.lockedAt(now)) {
        throw ApproverException(lockMessage(person, now));
    }

    if (PinHash::matches(pin, storedPin)) {
        writeInTransaction<ApproverException>(
            m_database, QStringLiteral("Could not check this PIN: "), [&] {
                m_database.execute(QStringLiteral("UPDATE approvers SET failed_attempts = 0,"
                                                  " locked_until = NULL WHERE id = ?;"),
                                   approverId);
            });
        // The approval is built without a lock time, matching the lock just cleared.
        return VerifiedApproval(Approver(person.id(), person.name(), person.role()));
    }

    // Example: with 3 wrong tries stored, this try makes 4, under maximumTries 5, so the count is
    // saved and the message says 1 try left; with 4 stored, this try is the fifth and falls
    // through to the lock.
    if (wrongTries + 1 < maximumTries) {
        writeInTransaction<ApproverException>(
            m_database, QStringLiteral("Could not check this PIN: "), [&] {
                m_database.execute(
                    QStringLiteral("UPDATE approvers SET failed_attempts = ? WHERE id = ?;"),
                    wrongTries + 1, approverId);
            });
        // maximumTries minus the new count: 5 - 1 - 2 = 2 tries left after a third wrong PIN.
        const qint64 left = maximumTries - 1 - wrongTries;
        throw ApproverException(
            QStringLiteral("That PIN is not right. %1 %2 left before %3 is locked for 5 minutes.")
                .arg(left)
                .arg(left == 1 ? QStringLiteral("try") : QStringLiteral("tries"))
                .arg(person.name()));
    }
    // Fifth wrong try in a row: the count returns to 0 as the lock is set for lockSeconds from
    // now, so once the lock ends the person gets five fresh tries.
    writeInTransaction<ApproverException>(
        m_database, QStringLiteral("Could not check this PIN: "), [&] {
            m_database.execute(
                QStringLiteral("UPDATE approvers SET failed_attempts = 0, locked_until = ?"
                               " WHERE id = ?;"),
                Fmt::stamp(now.addSecs(lockSeconds)), approverId);
        });
    throw ApproverException(
        QStringLiteral("That PIN is not right. %1 is locked for 5 minutes after 5 wrong tries.")
            .arg(person.name()));
}

QString Approvers::lockMessage(const Approver& approver, const QDateTime& now) {
    // Whole minutes left, rounded up by adding one to the truncated count: 30 seconds left gives 0
    // + 1 = 1 minute, 90 seconds gives 1 + 1 = 2. Called only while lockedAt() holds, so
    // lockedUntil is set and later than now.
    const qint64 minutes = now.msecsTo(*approver.lockedUntil()) / 60000 + 1;
    return QStringLiteral(
               "%1 is locked after too many wrong PINs. Try again in %2 %3, or ask an"
               " owner to reset the PIN.")
        .arg(approver.name())
        .arg(minutes)
        .arg(minutes == 1 ? QStringLiteral("minute") : QStringLiteral("minutes"));
}

void Approvers::validatePin(const QString& pin) {
    // The length test seeds the flag and each character can only keep it or clear it, so three
    // digits, nine digits, a letter or a non-ASCII digit all fail alike.
    bool digitsOnly = pin.size() >= 4 && pin.size() <= 8;
    for (const QChar character : pin) {
        digitsOnly = digitsOnly && character >= u'0' && character <= u'9';
    }
    if (!digitsOnly) {
        throw ApproverException(QStringLiteral("Use 4 to 8 digits."));
    }
}

// Trims first, so "  Bursar " is checked and returned as "Bursar".
QString Approvers::validName(const QString& name, std::optional<qint64> except) const {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        throw ApproverException(QStringLiteral("Give them a name."));
    }
    // A trimmed name of exactly longestName characters passes; one more is refused.
    if (trimmed.size() > longestName) {
        throw ApproverException(QStringLiteral("Keep the name under 40 letters."));
    }
    // Only active people are compared, so a removed person's name can be used again. With no
    // `except` every active person is compared; with one, a rename may keep its own name or change
    // only its case.
    for (const Approver& person : active()) {
        if (person.id() != except && person.name().compare(trimmed, Qt::CaseInsensitive) == 0) {
            throw ApproverException(trimmed + QStringLiteral(" is already on the list."));
        }
    }
    return trimmed;
}

// The PIN is checked before the role, so a right PIN from a plain approver still clears their
// wrong-try count and lock before the refusal.
VerifiedApproval Approvers::authorizeOwner(qint64 ownerId, const QString& ownerPin) {
    VerifiedApproval approval = verify(ownerId, ownerPin);
    if (!approval.approver().isOwner()) {
        throw ApproverException(approval.name() +
                                QStringLiteral(" is an approver. Only an owner can change who"
                                               " can void."));
    }
    return approval;
}

void Approvers::insert(const QString& name, const QString& pin, ApproverRole role) {
    writeInTransaction<ApproverException>(
        m_database, QStringLiteral("Could not save this approver: "), [&] {
            m_database.execute(
                QStringLiteral("INSERT INTO approvers (name, role, pin_hash, created_at)"
                               " VALUES (?, ?, ?, ?);"),
                name, role.dbValue(), PinHash::make(pin), Fmt::stamp(m_clock));
        });
}

// A new PIN also zeroes the count and lifts any lock, so an owner's reset unlocks a locked person.
void Approvers::setPin(qint64 approverId, const QString& pin) {
    writeInTransaction<ApproverException>(
        m_database, QStringLiteral("Could not save this PIN: "), [&] {
            m_database.execute(
                QStringLiteral("UPDATE approvers SET pin_hash = ?, failed_attempts = 0,"
                               " locked_until = NULL WHERE id = ?;"),
                PinHash::make(pin), approverId);
        });
}

void Approvers::setUpFirstOwner(const QString& name, const QString& pin) {
    // The first-owner path is open whenever no one is active, including after every approver has
    // been removed.
    if (anyone()) {
        throw ApproverException(
            QStringLiteral("An owner is already set up. Add people with an owner's PIN."));
    }
    const QString trimmed = validName(name, std::nullopt);
    validatePin(pin);
    insert(trimmed, pin, ApproverRole::owner);
}

void Approvers::add(const QString& name, qint64 ownerId, const QString& ownerPin,
                    const QString& pin, ApproverRole role) {
    const QString trimmed = validName(name, std::nullopt);
    validatePin(pin);
    authorizeOwner(ownerId, ownerPin);
    insert(trimmed, pin, role);
}

void Approvers::rename(qint64 approverId, const QString& name, qint64 ownerId,
                       const QString& ownerPin) {
    const QString trimmed = validName(name, approverId);
    authorizeOwner(ownerId, ownerPin);
    writeInTransaction<ApproverException>(
        m_database, QStringLiteral("Could not rename this approver: "), [&] {
            m_database.execute(QStringLiteral("UPDATE approvers SET name = ? WHERE id = ?;"),
                               trimmed, approverId);
        });
}

void Approvers::resetPin(qint64 approverId, const QString& pin, qint64 ownerId,
                         const QString& ownerPin) {
    validatePin(pin);
    authorizeOwner(ownerId, ownerPin);
    setPin(approverId, pin);
}

void Approvers::remove(qint64 approverId, qint64 ownerId, const QString& ownerPin) {
    // An unknown or removed id returns before the owner's PIN is checked, so it costs no try.
    const std::optional<Approver> person = activeById(approverId);
    if (!person) {
        return;
    }
    if (person->isOwner()) {
        // At least one active owner must remain after removing one, so someone can still authorize
        // changes to the list.
        const qint64 owners = m_database.scalar(QStringLiteral(
            "SELECT COUNT(*) FROM approvers WHERE is_active = 1 AND role = 'owner';"));
        if (owners < 2) {
            throw ApproverException(
                QStringLiteral("This is the only owner. Add another owner before removing them."));
        }
    }
    // An owner may remove themselves here once another active owner exists.
    authorizeOwner(ownerId, ownerPin);
    writeInTransaction<ApproverException>(
        m_database, QStringLiteral("Could not remove this approver: "), [&] {
            m_database.execute(QStringLiteral("UPDATE approvers SET is_active = 0 WHERE id = ?;"),
                               approverId);
        });
}

void Approvers::changeOwnPin(qint64 approverId, const QString& currentPin, const QString& pin) {
    validatePin(pin);
    // A wrong current PIN counts toward this person's own lock; only the throw on refusal matters,
    // so the returned approval is dropped.
    verify(approverId, currentPin);
    setPin(approverId, pin);
}

}  // namespace nivora
