/*
 * An amount box of the fee grid that reads rupees and paisa behind an "Rs" prefix. follow shows an
 * amount from the state unless the caller asks to keep the text or the text already reads as that
 * amount.
 */
#include "features/setup/presentation/setup_amount_cell.h"

#include "core/typed_amount.h"

namespace nivora {

SetupAmountCell::SetupAmountCell(QWidget* parent) : AmountBox(parent) {
    setReading(Reading::rupeesAndPaisa);
    setAffixes(QStringLiteral("Rs"), QString());
    setPlaceholderText(QStringLiteral("0"));
    setFixedWidth(cellWidth);
    connect(this, &QLineEdit::textEdited, this, &SetupAmountCell::typed);
}

void SetupAmountCell::follow(Money amount, bool keepText) {
    const TypedAmount shown = TypedAmount::read(text());
    // Text that already reads as the amount, such as "1,500" for 1500, is left as typed instead of
    // being set again.
    if (keepText || (shown.isAmount() && shown.value() == amount)) {
        return;
    }
    setAmount(amount);
}

}  // namespace nivora
