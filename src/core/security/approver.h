#pragma once

#include "core/security/approver_role.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

namespace nivora {

// One person on the active list of people who can approve.
class Approver {
public:
    Approver(qint64 id, QString name, ApproverRole role,
             std::optional<QDateTime> lockedUntil = std::nullopt)
        : m_id(id), m_name(std::move(name)), m_role(role), m_lockedUntil(std::move(lockedUntil)) {}

    qint64 id() const { return m_id; }
    const QString& name() const { return m_name; }
    ApproverRole role() const { return m_role; }
    bool isOwner() const { return m_role == ApproverRole::owner; }
    const std::optional<QDateTime>& lockedUntil() const { return m_lockedUntil; }

    // True while a lock set after too many wrong PINs lasts.
    bool lockedAt(const QDateTime& now) const { return m_lockedUntil && *m_lockedUntil > now; }

    // The same person, whatever their name or lock says now.
    bool operator==(const Approver& other) const { return m_id == other.m_id; }

private:
    qint64 m_id;
    QString m_name;
    ApproverRole m_role;
    std::optional<QDateTime> m_lockedUntil;
};

}  // namespace nivora
