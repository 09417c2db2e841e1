/*
 * Names the aging bands and places an unpaid balance in one of them by how many days it is past
 * its due date.
 */
#include "features/fees/domain/aging_bucket.h"

#include "features/fees/domain/challan_status.h"
#include "features/fees/domain/value_texts.h"

namespace nivora {

namespace {

// One entry per AgingBucket::Value, in the same order as the enum.
constexpr std::array<ValueTexts, 5> texts = {{
    {"current", "Not yet due"},
    {"up_to_30", "1-30 days"},
    {"up_to_60", "31-60 days"},
    {"up_to_90", "61-90 days"},
    {"over_90", "Over 90 days"},
}};

}  // namespace

QString AgingBucket::label() const {
    return labelOf(texts, m_value);
}

// A zero or credit balance is current however late. Otherwise, by overdue days: 0 is current, 30
// is up to 30, 31 is up to 60, 90 is up to 90, and 91 is over 90.
AgingBucket agingBucket(Money balance, const QDate& dueDate, const QDate& today) {
    if (balance.paisa() <= 0) {
        return AgingBucket::current;
    }
    const int days = overdueDays(dueDate, today);
    if (days == 0) {
        return AgingBucket::current;
    }
    if (days <= 30) {
        return AgingBucket::upTo30;
    }
    if (days <= 60) {
        return AgingBucket::upTo60;
    }
    return days <= 90 ? AgingBucket::upTo90 : AgingBucket::over90;
}

}  // namespace nivora
