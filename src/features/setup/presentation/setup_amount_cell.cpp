#include "features/setup/presentation/setup_amount_cell.h"

#include "features/setup/domain/setup_amount.h"

namespace nivora {

SetupAmountCell::SetupAmountCell(QWidget* parent) : AmountBox(parent) {
    setReading(Reading::rupeesAndPaisa);
    setAffixes(QStringLiteral("Rs"), QString());
    setPlaceholderText(QStringLiteral("0"));
    setFixedWidth(cellWidth);
    connect(this, &QLineEdit::textEdited, this, &SetupAmountCell::typed);
}

void SetupAmountCell::follow(Money amount, bool keepText) {
    if (keepText || SetupAmount::read(text()).amount == amount) {
        return;
    }
    setAmount(amount);
}

}  // namespace nivora
