#pragma once

#include "core/money.h"
#include "core/widgets/amount_box.h"

#include <QString>

namespace nivora {

// The billed figure of one charge on the charges dialog: the stored amount exactly, paisa
// included, right-aligned after "Rs". Leaving the box, or Enter in it, offers what it holds
// through committed(), but only when that text is not the one it was shown with: passing
// through it never rewrites a charge. Enter goes no further than the box, so it never presses
// a button of the dialog; a box left again with the text just offered is not offered twice.
class BilledAmountBox : public AmountBox {
    Q_OBJECT

public:
    BilledAmountBox(qint64 lineId, Money amount, QWidget* parent = nullptr);

    qint64 lineId() const { return m_lineId; }
    Money builtWith() const { return m_amount; }
    // The text it was shown with.
    const QString& shownText() const { return m_shownText; }
    // Offers nothing more: the box is about to be replaced by one with fresh figures.
    void retire() { m_retired = true; }

Q_SIGNALS:
    void committed(qint64 lineId, const QString& shownText, const QString& typedText);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void offer();

    qint64 m_lineId;
    Money m_amount;
    QString m_shownText;
    QString m_lastOffered;
    bool m_retired = false;
};

}  // namespace nivora
