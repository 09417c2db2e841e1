/*
 * Maps each payment method to its stored text and label through one table whose rows follow the
 * enum's order.
 */
#include "features/fees/domain/payment_method.h"

#include "features/fees/domain/value_texts.h"

namespace nivora {

namespace {

// Row order must match PaymentMethod::Value, since a value's number picks its row.
constexpr std::array<ValueTexts, 6> texts = {{
    {"cash", "Cash"},
    {"cheque", "Cheque"},
    {"bank_transfer", "Bank transfer"},
    {"bank_challan", "Bank challan"},
    {"easypaisa", "Easypaisa"},
    {"jazzcash", "JazzCash"},
}};

}  // namespace

PaymentMethod PaymentMethod::fromDb(const QString& text) {
    return valueStoredAs<Value>(texts, text).value_or(cash);
}

QString PaymentMethod::dbValue() const {
    return storedTextOf(texts, m_value);
}

QString PaymentMethod::label() const {
    return labelOf(texts, m_value);
}

}  // namespace nivora
