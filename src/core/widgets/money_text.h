#pragma once

#include "core/money.h"
#include "core/widgets/themed_label.h"

namespace nivora {

// One amount on one line: Money::format(), or the compact form, in the body style unless
// another is given. Red when the amount is negative and redWhenNegative is set (the default),
// otherwise in the style's colour. The program's font has digits of one width, so amounts in
// a column line up.
class MoneyText : public ThemedLabel {
    Q_OBJECT

public:
    explicit MoneyText(Money amount = Money(), QWidget* parent = nullptr);

    Money amount() const { return m_amount; }
    void setAmount(Money amount);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    bool redWhenNegative() const { return m_redWhenNegative; }
    void setRedWhenNegative(bool red);
    // The colour when the amount is not shown red.
    void setStyleColor(ThemeColor color);

    bool isShownRed() const { return isRed(m_amount, m_redWhenNegative); }

    // Shared with the data grid's money cells.
    static QString textOf(Money amount, bool compact);
    static bool isRed(Money amount, bool redWhenNegative) {
        return redWhenNegative && amount.isNegative();
    }

private:
    void refresh();

    Money m_amount;
    bool m_compact = false;
    bool m_redWhenNegative = true;
    ThemeColor m_styleColor = ThemeColor::text;
};

}  // namespace nivora
