/*
 * Maps each charge edit action to its stored text and its label through one table that is read
 * both ways.
 */
#include "features/fees/domain/charge_edit.h"

#include "features/fees/domain/value_texts.h"

namespace nivora {

namespace {

constexpr std::array<ValueTexts, 3> texts = {{
    {"added", "Added"},
    {"changed", "Changed"},
    {"removed", "Removed"},
}};

}  // namespace

ChargeEdit ChargeEdit::fromDb(const QString& text) {
    // Text that matches no entry falls back to changed instead of failing.
    return valueStoredAs<Value>(texts, text).value_or(changed);
}

QString ChargeEdit::dbValue() const {
    return storedTextOf(texts, m_value);
}

QString ChargeEdit::label() const {
    return labelOf(texts, m_value);
}

}  // namespace nivora
