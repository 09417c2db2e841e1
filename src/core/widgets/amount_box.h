#pragma once

#include "core/money.h"

#include <QLineEdit>

namespace nivora {

// A one-line box for an amount in rupees, read through Money's one typed-amount reading.
// By default it takes whole rupees (every character but the digits is dropped: "Rs 1,500"
// and "1500" both read Rs. 1,500/-, an empty box reads zero); set to rupees and paisa it reads
// "1,250.50" exactly and says when the text is not an amount. It never rewrites what the user
// typed. Up, Down, Page Up and Page Down leave the box alone and go on to its parents.
class AmountBox : public QLineEdit {
    Q_OBJECT

public:
    enum class Reading { wholeRupees, rupeesAndPaisa };

    explicit AmountBox(QWidget* parent = nullptr);

    Reading reading() const { return m_reading; }
    void setReading(Reading reading);

    // The amount the text reads as; zero when it is empty or not an amount.
    Money amount() const;
    // False only for rupees and paisa that are not an amount ("12..5", "abc").
    bool isReadable() const;
    // Shows the amount: whole rupees (the paisa dropped) or rupees and paisa as the reading
    // takes them; zero shows an empty box under the placeholder.
    void setAmount(Money amount);

    // Texts shown inside the box before and after the number ("Rs", "%").
    void setAffixes(const QString& prefix, const QString& suffix);

Q_SIGNALS:
    // Every edit, with the amount the text now reads as.
    void amountChanged(nivora::Money amount);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeAffixes();

    Reading m_reading = Reading::wholeRupees;
    QString m_prefix;
    QString m_suffix;
};

}  // namespace nivora
