#pragma once

#include <QString>

#include <array>

namespace nivora {

// How money was paid; stored in payments.method and advance_credits.method.
class PaymentMethod {
public:
    enum Value { cash, cheque, bankTransfer, bankChallan, easypaisa, jazzcash };

    constexpr PaymentMethod(Value value) : m_value(value) {}  // NOLINT: converts like an enum

    constexpr operator Value() const { return m_value; }

    // Every method, in the order lists offer them.
    static constexpr std::array<Value, 6> all() {
        return {cash, cheque, bankTransfer, bankChallan, easypaisa, jazzcash};
    }

    // The method stored as exactly `text`; any other text, an empty one included, is cash.
    static PaymentMethod fromDb(const QString& text);

    QString dbValue() const;
    QString label() const;

private:
    Value m_value;
};

}  // namespace nivora
