#pragma once

#include <QString>

#include <optional>

namespace nivora {

// The header of a student's ledger.
struct LedgerStudent {
    qint64 id = 0;
    QString fullName{};
    QString fatherName{};
    QString grNo{};
    // The student's current class: "One - A".
    QString className{};
    std::optional<QString> rollNo{};

    bool operator==(const LedgerStudent&) const = default;
};

}  // namespace nivora
