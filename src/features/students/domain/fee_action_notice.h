#pragma once

#include <QString>

namespace nivora {

// What a student's detail says once a fee action from its header went through: the title and
// the sentence of the success bar under the header.
struct FeeActionNotice {
    QString title;
    QString text;

    // After an advance was paid back.
    static FeeActionNotice refunded();
    // After an extra charge went on the challan `challanNo`.
    static FeeActionNotice charged(const QString& challanNo);
    // After `months` months were billed ahead: "1 month billed", "9 months billed".
    static FeeActionNotice billed(int months);

    bool operator==(const FeeActionNotice&) const = default;
};

}  // namespace nivora
