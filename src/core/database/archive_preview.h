#pragma once

#include "core/money.h"

#include <QString>

#include <optional>

namespace nivora {

// What archiving one session would take, and what stops it.
struct ArchivePreview {
    // The session's name, without its wing.
    QString name;
    qint64 challans = 0;
    // Payment rows on those challans, those drawn from an advance included.
    qint64 payments = 0;
    // Distinct students billed.
    qint64 students = 0;
    Money billed;
    Money collected;
    // The sum of the challan balances above zero.
    Money outstanding;
    // The sentence that stops archiving; nothing when the session may be archived.
    std::optional<QString> blocker;

    bool operator==(const ArchivePreview&) const = default;
};

}  // namespace nivora
