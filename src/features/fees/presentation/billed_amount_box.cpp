/*
 * Offers a changed billed amount through committed() when Enter is pressed or the box loses focus.
 * m_lastOffered remembers the text last offered, so the same text is not offered twice from focus
 * changes alone.
 */
#include "features/fees/presentation/billed_amount_box.h"

#include "features/fees/data/charges_dialog_model.h"

#include <QKeyEvent>

namespace nivora {

BilledAmountBox::BilledAmountBox(qint64 lineId, Money amount, QWidget* parent)
    : AmountBox(parent),
      m_lineId(lineId),
      m_amount(amount),
      m_shownText(ChargesDialogModel::billedText(amount)) {
    setReading(Reading::rupeesAndPaisa);
    setAffixes(QStringLiteral("Rs"), {});
    setPlaceholderText(QStringLiteral("0"));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(m_shownText);
    // Starting m_lastOffered at the shown text lets offer() ignore an untouched box through both
    // of its checks.
    m_lastOffered = m_shownText;
}

void BilledAmountBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter always asks again, even for the text a refusal was just shown for.
        m_lastOffered = m_shownText;
        offer();
        event->accept();
        return;
    }
    AmountBox::keyPressEvent(event);
}

void BilledAmountBox::focusOutEvent(QFocusEvent* event) {
    AmountBox::focusOutEvent(event);
    offer();
}

void BilledAmountBox::offer() {
    if (m_retired || text() == m_shownText || text() == m_lastOffered) {
        return;
    }
    // This is recorded before the emit, so a text left in the box after a refusal is offered again
    // only by Enter, which resets m_lastOffered.
    m_lastOffered = text();
    Q_EMIT committed(m_lineId, m_shownText, text());
}

}  // namespace nivora
