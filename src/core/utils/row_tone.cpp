#include "core/utils/row_tone.h"

#include <array>
#include <utility>

namespace nivora {

RowTone rowTone(const QString& text) {
    const QString key = text.trimmed().toLower();
    if (key.isEmpty()) {
        return RowTone::plain;
    }
    // The first prefix that matches decides, so "part paid" is part way before "paid" can
    // match, and "unpaid" never starts with "paid".
    static const std::array<std::pair<const char*, RowTone>, 6> kLeading = {{
        {"over 90", RowTone::owing},
        {"61-90", RowTone::owing},
        {"31-60", RowTone::partWay},
        {"1-30", RowTone::plain},
        {"not yet due", RowTone::plain},
        {"surplus", RowTone::settled},
    }};
    for (const auto& [prefix, tone] : kLeading) {
        if (key.startsWith(QLatin1String(prefix))) {
            return tone;
        }
    }
    if (key.startsWith(QLatin1String("deficit")) || key.contains(QLatin1String("overdue")) ||
        key.startsWith(QLatin1String("not paid"))) {
        return RowTone::owing;
    }
    if (key.startsWith(QLatin1String("part"))) {
        return RowTone::partWay;
    }
    if (key.startsWith(QLatin1String("paid"))) {
        return RowTone::settled;
    }
    return key.startsWith(QLatin1String("unpaid")) ? RowTone::owing : RowTone::plain;
}

}  // namespace nivora
