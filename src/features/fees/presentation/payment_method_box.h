#pragma once

#include "features/fees/domain/payment_method.h"

#include <QComboBox>

namespace nivora {

// The choice of how money was paid or paid back: the six payment methods in their order,
// shown by their labels.
class PaymentMethodBox : public QComboBox {
    Q_OBJECT

public:
    explicit PaymentMethodBox(PaymentMethod chosen, QWidget* parent = nullptr);

    PaymentMethod method() const;

Q_SIGNALS:
    // Another method was chosen.
    void methodChanged(nivora::PaymentMethod method);
};

}  // namespace nivora
