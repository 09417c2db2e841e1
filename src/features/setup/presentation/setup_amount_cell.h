#pragma once

#include "core/widgets/amount_box.h"

namespace nivora {

// One amount box of the fee grid and the term charges: rupees, with "Rs" inside at the left
// and "0" when empty, read as every amount box reads ("1,500.50" is exactly that; see
// TypedAmount). typed() hands the owner every edit as text; the owner's reading decides what
// is stored and says why a text is refused.
class SetupAmountCell : public AmountBox {
    Q_OBJECT

public:
    // 8 pixels narrower than the table's 130-pixel column, so cells keep apart.
    static constexpr int cellWidth = 122;

    explicit SetupAmountCell(QWidget* parent = nullptr);

    // Shows `amount` unless the text already reads as it, so typing and the cursor are left
    // alone; `keepText` leaves a refused text in place for the user to mend.
    void follow(Money amount, bool keepText = false);

Q_SIGNALS:
    void typed(const QString& text);
};

}  // namespace nivora
