#pragma once

#include "core/security/approver.h"
#include "core/security/approver_role.h"
#include "core/security/verified_approval.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace nivora {

class Clock;
class Database;
class Statement;

// The people who may approve sensitive actions, their PINs and their lock-outs, kept in the
// approvers table. Five wrong PINs in a row lock a person for five minutes. The first owner
// is added without approval; every later change to the list needs an owner's PIN, and the
// checks that need no PIN come first, so a mistyped name never costs a PIN try.
// Every refusal is an ApproverException; database errors pass on unchanged.
class Approvers {
public:
    static constexpr int maximumTries = 5;
    static constexpr int lockSeconds = 300;
    static constexpr int longestName = 40;

    Approvers(Database& database, const Clock& clock) : m_database(database), m_clock(clock) {}

    // The people who may approve now: owners first, then by name ignoring case.
    QList<Approver> active() const;
    bool anyone() const;
    // Every name ever on the list, removed people included, so past approvals keep a name.
    QMap<qint64, QString> names() const;

    // Checks the PIN of the active person `approverId`. A right PIN clears their count of
    // wrong tries and their lock; a wrong one counts, and the fifth in a row locks them.
    VerifiedApproval verify(qint64 approverId, const QString& pin);

    // Refuses anything but 4 to 8 ASCII digits with "Use 4 to 8 digits.".
    static void validatePin(const QString& pin);

    void setUpFirstOwner(const QString& name, const QString& pin);
    void add(const QString& name, qint64 ownerId, const QString& ownerPin, const QString& pin,
             ApproverRole role);
    void rename(qint64 approverId, const QString& name, qint64 ownerId, const QString& ownerPin);
    void resetPin(qint64 approverId, const QString& pin, qint64 ownerId, const QString& ownerPin);
    // Takes a person off the list; their row stays for the names of past approvals. An
    // unknown or already removed person is left alone.
    void remove(qint64 approverId, qint64 ownerId, const QString& ownerPin);
    void changeOwnPin(qint64 approverId, const QString& currentPin, const QString& pin);

private:
    static Approver fromRow(const Statement& row);
    std::optional<Approver> activeById(qint64 approverId) const;
    QString validName(const QString& name, std::optional<qint64> except) const;
    VerifiedApproval authorizeOwner(qint64 ownerId, const QString& ownerPin);
    void insert(const QString& name, const QString& pin, ApproverRole role);
    void setPin(qint64 approverId, const QString& pin);
    static QString lockMessage(const Approver& approver, const QDateTime& now);

    Database& m_database;
    const Clock& m_clock;
};

}  // namespace nivora
