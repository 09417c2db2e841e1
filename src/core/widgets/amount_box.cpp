/*
 * Turns the box's text into Money according to the chosen reading, and draws optional prefix and
 * suffix texts inside its frame. setAffixes reserves room for them by widening the text margins,
 * and paintEvent then draws them on top of the ordinary line-edit painting, into that room.
 */
#include "core/widgets/amount_box.h"

#include "core/theme/app_theme.h"
#include "core/widgets/single_line_arrow_keys.h"

#include <QFontMetrics>
#include <QPainter>

namespace nivora {

namespace {

constexpr int affixGap = 6;
constexpr int framePadding = 7;

}  // namespace

AmountBox::AmountBox(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(QStringLiteral("Rs"));
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    SingleLineArrowKeys::wrap(this);
    // Connected to textEdited rather than textChanged, so only the user's typing emits
    // amountChanged; setAmount and other calls to setText from code stay silent.
    connect(this, &QLineEdit::textEdited, this, [this] { Q_EMIT amountChanged(amount()); });
}

void AmountBox::setReading(Reading reading) {
    m_reading = reading;
}

Money AmountBox::amount() const {
    if (m_reading == Reading::wholeRupees) {
        return Money::wholeRupeesIn(text());
    }
    return Money::parse(text()).value_or(Money());
}

bool AmountBox::isReadable() const {
    return m_reading == Reading::wholeRupees || text().trimmed().isEmpty() ||
           Money::parse(text()).has_value();
}

void AmountBox::setAmount(Money amount) {
    if (amount.isZero()) {
        setText(QString());
    } else if (m_reading == Reading::wholeRupees) {
        // The integer division drops the paisa, so 150075 paisa shows "1500".
        setText(QString::number(amount.paisa() / 100));
    } else {
        setText(amount.formatNumber());
    }
}

void AmountBox::setAffixes(const QString& prefix, const QString& suffix) {
    m_prefix = prefix;
    m_suffix = suffix;
    placeAffixes();
    update();
}

void AmountBox::placeAffixes() {
    const QFontMetrics metrics(font());
    // Each margin is the affix's width plus affixGap, or zero with no affix, so the typed text
    // never runs under a prefix or suffix.
    const int left = m_prefix.isEmpty() ? 0 : metrics.horizontalAdvance(m_prefix) + affixGap;
    const int right = m_suffix.isEmpty() ? 0 : metrics.horizontalAdvance(m_suffix) + affixGap;
    setTextMargins(left, 0, right, 0);
}

void AmountBox::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (m_prefix.isEmpty() && m_suffix.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(AppTheme::current().colors().textSecondary);
    // The affixes are drawn framePadding in from each edge, at the far left and far right of what
    // remains, and vertically centred.
    const QRect inside = rect().adjusted(framePadding, 0, -framePadding, 0);
    if (!m_prefix.isEmpty()) {
        painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, m_prefix);
    }
    if (!m_suffix.isEmpty()) {
        painter.drawText(inside, Qt::AlignRight | Qt::AlignVCenter, m_suffix);
    }
}

}  // namespace nivora
