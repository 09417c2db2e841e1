#pragma once

#include "core/academics/fee_head.h"
#include "core/academics/fee_head_kind.h"
#include "core/academics/months.h"
#include "core/money.h"

#include <QString>

#include <optional>

namespace nivora {

// One fee head as the setup wizard edits it; the wizard knows heads by their names.
struct FeeHeadForm {
    // The fee_heads row; nothing until the head is first written.
    std::optional<qint64> id;
    QString name;
    FeeHeadKind kind = FeeHeadKind::oneTime;
    // The school charges this head; written as the head's active flag.
    bool selected = true;
    // As typed; empty for none.
    QString shortCode;
    // Carried from the database; the wizard never edits it.
    Money defaultAmount;
    // The months a seasonal head is charged in; empty for none.
    MonthSet activeMonths;

    // The name and the default amount are always kept.
    struct Changes {
        std::optional<qint64> id{};
        std::optional<FeeHeadKind> kind{};
        std::optional<bool> selected{};
        std::optional<QString> shortCode{};
        std::optional<MonthSet> activeMonths{};
    };

    FeeHeadForm copyWith(const Changes& changes) const;
    // The head as stored, at `sortOrder` among the heads.
    FeeHead feeHead(int sortOrder) const;
    static FeeHeadForm of(const FeeHead& head);

    bool operator==(const FeeHeadForm&) const = default;
};

}  // namespace nivora
