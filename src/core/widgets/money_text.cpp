/*
 * Shows one Money value. Each setter stores a field and calls refresh(), which formats the text
 * through textOf and picks red or the style colour through isShownRed.
 */
#include "core/widgets/money_text.h"

namespace nivora {

MoneyText::MoneyText(Money amount, QWidget* parent)
    : ThemedLabel({}, TextStyle::body, ThemeColor::text, parent), m_amount(amount) {
    // Applied at once because the base label is built with empty text.
    refresh();
}

void MoneyText::setAmount(Money amount) {
    m_amount = amount;
    refresh();
}

void MoneyText::setCompact(bool compact) {
    m_compact = compact;
    refresh();
}

void MoneyText::setRedWhenNegative(bool red) {
    m_redWhenNegative = red;
    refresh();
}

void MoneyText::setStyleColor(ThemeColor color) {
    m_styleColor = color;
    refresh();
}

QString MoneyText::textOf(Money amount, bool compact) {
    return compact ? amount.formatCompact() : amount.format();
}

void MoneyText::refresh() {
    setText(textOf(m_amount, m_compact));
    setColor(isShownRed() ? ThemeColor::red : m_styleColor);
}

}  // namespace nivora
