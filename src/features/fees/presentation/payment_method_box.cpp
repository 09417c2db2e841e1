/*
 * Fills the combo with each value of PaymentMethod::all(), showing its label and storing the
 * enum's integer as item data. method() converts the current item's data back, and every index
 * change emits methodChanged with it.
 */
#include "features/fees/presentation/payment_method_box.h"

namespace nivora {

PaymentMethodBox::PaymentMethodBox(PaymentMethod chosen, QWidget* parent) : QComboBox(parent) {
    for (const PaymentMethod::Value method : PaymentMethod::all()) {
        addItem(PaymentMethod(method).label(), static_cast<int>(method));
    }
    setCurrentIndex(findData(static_cast<int>(PaymentMethod::Value(chosen))));
    connect(this, &QComboBox::currentIndexChanged, this,
            [this] { Q_EMIT methodChanged(method()); });
}

PaymentMethod PaymentMethodBox::method() const {
    return static_cast<PaymentMethod::Value>(currentData().toInt());
}

}  // namespace nivora
