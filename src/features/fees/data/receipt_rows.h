#pragma once

#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace nivora {

// The raw rows of one receipt for one student, as reading a receipt back and voiding it both
// need them.
struct ReceiptRows {
    // A payments row with its challan's number and billed month.
    struct Payment {
        qint64 id = 0;
        qint64 challanId = 0;
        QString challanNo{};
        int periodYear = 0;
        int periodMonth = 1;
        Money amount{};
        QDate paidOn{};
        QString method{};
        std::optional<QString> receivedBy{};
        std::optional<QString> createdAt{};
        // Set on a payment the billing run drew from an advance.
        std::optional<qint64> creditId{};
    };
    // An advance_credits row.
    struct Advance {
        qint64 id = 0;
        Money amount{};
        QDate receivedOn{};
        QString method{};
        std::optional<QString> receivedBy{};
        std::optional<QString> createdAt{};
    };
    // A payment_waivers row with its line's text, challan and billed month.
    struct Waiver {
        qint64 id = 0;
        qint64 itemId = 0;
        qint64 challanId = 0;
        QString description{};
        int periodYear = 0;
        int periodMonth = 1;
        Money amount{};
        QDate givenOn{};
    };

    QList<Payment> payments{};
    QList<Advance> advances{};
    QList<Waiver> waivers{};

    bool isEmpty() const { return payments.isEmpty() && advances.isEmpty() && waivers.isEmpty(); }
};

}  // namespace nivora
