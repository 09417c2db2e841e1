/*
 * Builds a card for one headline figure: a row with an icon and a label, the formatted value, and
 * a change row holding a painted arrow-and-percentage mark and a caption. Each setter that touches
 * the icon, the change, the caption or the direction rule stores the new state in the tile's own
 * fields and then calls refresh(). refresh() pushes that state into the child widgets and decides
 * which of them are shown. The static rules deltaTextOf, pointsUp and deltaColorOf serve both the
 * private Delta widget when it paints and the tile's query methods, so the queried text, direction
 * and colour match what is drawn.
 */
#include "core/widgets/kpi_tile.h"

#include "core/widgets/glyph_painter.h"
#include "core/widgets/icon_mark.h"
#include "core/widgets/themed_label.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace nivora {

namespace {

// Caption font at demi-bold weight, built afresh on each call so it follows the current theme.
// sizeHint and paintEvent both use it, so the measured width matches the painted text.
QFont deltaFont() {
    QFont font = AppTheme::current().font(TextStyle::caption);
    font.setWeight(QFont::DemiBold);
    return font;
}

// Side of the arrow's square and the gap before the percentage, in pixels. sizeHint reserves both
// ahead of the text, and paintEvent offsets the text by the same sum.
constexpr int arrowSize = 12;
constexpr int arrowGap = 2;

}  // namespace

// The change indicator: the arrow and the percentage in one colour.
class KpiTile::Delta : public QWidget {
public:
    explicit Delta(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // updateGeometry is needed because the text width can change (from 5% to 125%), so the layout
    // must query sizeHint again. update repaints the new colour and arrow.
    void set(double delta, bool riseIsGood) {
        m_delta = delta;
        m_riseIsGood = riseIsGood;
        updateGeometry();
        update();
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(deltaFont());
        // Width is the arrow, the gap and the text advance plus one pixel. For example, a 12 px
        // arrow, a 2 px gap and a 30 px wide "12%" ask for 45 px. The height is one line of the
        // delta font.
        return {arrowSize + arrowGap + metrics.horizontalAdvance(deltaTextOf(m_delta)) + 1,
                metrics.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor color = colorOf(deltaColorOf(m_delta, m_riseIsGood));
        // The arrow's square is centred vertically: in a 16 px high widget its top sits at (16 -
        // 12) / 2 = 2.
        const QRectF arrow(0, (height() - arrowSize) / 2.0, arrowSize, arrowSize);
        GlyphPainter::paint(
            painter,
            pointsUp(m_delta) ? GlyphPainter::Glyph::arrowUp : GlyphPainter::Glyph::arrowDown,
            arrow, color);
        painter.setFont(deltaFont());
        painter.setPen(color);
        // The text rectangle starts just after the arrow and the gap, and the text is drawn in the
        // same colour as the arrow.
        painter.drawText(rect().adjusted(arrowSize + arrowGap, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, deltaTextOf(m_delta));
    }

private:
    double m_delta = 0;
    bool m_riseIsGood = true;
};

// Every child is created without a parent except Delta, which sits in m_changeRow; the layouts
// below take the rest. refresh() at the end sets the first visibility, so a tile built with no
// icon, change or caption shows only its label and value.
KpiTile::KpiTile(const QString& label, const QString& value, QWidget* parent)
    : CardFrame(parent),
      m_iconMark(new IconMark({}, 16, ThemeColor::accent)),
      m_label(new ThemedLabel(label, TextStyle::caption, ThemeColor::textSecondary)),
      m_value(new ThemedLabel(value, TextStyle::subtitle, ThemeColor::text)),
      m_changeRow(new QWidget),
      m_deltaMark(new Delta(m_changeRow)),
      m_captionLabel(new ThemedLabel({}, TextStyle::caption, ThemeColor::textTertiary)) {
    // A narrow tile draws its figure smaller rather than cut an amount to "Rs. 16,…".
    m_value->setShrinkToFit(true);
    auto* labelRow = new QHBoxLayout;
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(6);
    labelRow->addWidget(m_iconMark);
    // The label takes the spare width with stretch 1, so the icon keeps its own size at the left.
    labelRow->addWidget(m_label, 1);

    auto* changeLayout = new QHBoxLayout(m_changeRow);
    changeLayout->setContentsMargins(0, 0, 0, 0);
    changeLayout->setSpacing(6);
    changeLayout->addWidget(m_deltaMark);
    changeLayout->addWidget(m_captionLabel, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(4);
    layout->addLayout(labelRow);
    layout->addWidget(m_value);
    layout->addWidget(m_changeRow);
    // The trailing stretch keeps the three rows at the top when the card is taller than its
    // content.
    layout->addStretch(1);
    refresh();
}

void KpiTile::setLabel(const QString& label) {
    m_label->setText(label);
}

void KpiTile::setValue(const QString& value) {
    m_value->setText(value);
}

QString KpiTile::value() const {
    return m_value->text();
}

void KpiTile::setCaption(const std::optional<QString>& caption) {
    m_caption = caption;
    refresh();
}

void KpiTile::setIcon(const QIcon& icon) {
    m_icon = icon;
    refresh();
}

void KpiTile::setDelta(std::optional<double> delta) {
    // NaN or an infinity is stored as no change, so the change mark hides rather than painting a
    // meaningless percentage.
    m_delta = delta && std::isfinite(*delta) ? delta : std::nullopt;
    refresh();
}

void KpiTile::setRiseIsGood(bool riseIsGood) {
    m_riseIsGood = riseIsGood;
    refresh();
}

bool KpiTile::hasChangeRow() const {
    // Uses isHidden rather than isVisible, so the answer reflects refresh()'s choice even while
    // the tile itself is not on screen.
    return !m_changeRow->isHidden();
}

std::optional<QString> KpiTile::deltaText() const {
    return m_delta ? std::optional(deltaTextOf(*m_delta)) : std::nullopt;
}

std::optional<bool> KpiTile::deltaPointsUp() const {
    return m_delta ? std::optional(pointsUp(*m_delta)) : std::nullopt;
}

std::optional<ThemeColor> KpiTile::deltaColor() const {
    return m_delta ? std::optional(deltaColorOf(*m_delta, m_riseIsGood)) : std::nullopt;
}

QString KpiTile::deltaTextOf(double delta) {
    // Shows the magnitude only, rounded to the nearest whole percent. For example, 0.124 gives
    // 12%, 0.125 gives 13% because llround rounds halves away from zero, and -0.3 gives 30%, with
    // the arrow carrying the sign.
    return QStringLiteral("%1%").arg(std::llround(std::abs(delta) * 100));
}

ThemeColor KpiTile::deltaColorOf(double delta, bool riseIsGood) {
    // A change of exactly zero is neither good nor bad. It still paints an up arrow, because
    // pointsUp counts zero as up, but in the secondary text colour.
    if (delta == 0) {
        return ThemeColor::textSecondary;
    }
    // Green when the direction matches the preferred one. For example, with riseIsGood false, a
    // change of -0.05 compares false == false, so it is green.
    return (delta > 0) == riseIsGood ? ThemeColor::green : ThemeColor::red;
}

void KpiTile::refresh() {
    m_iconMark->setIcon(m_icon);
    m_iconMark->setVisible(!m_icon.isNull());
    // The mark is updated only while a change exists. When hidden, it keeps its last values, which
    // are not painted.
    m_deltaMark->setVisible(m_delta.has_value());
    if (m_delta) {
        m_deltaMark->set(*m_delta, m_riseIsGood);
    }
    m_captionLabel->setText(m_caption.value_or(QString()));
    m_captionLabel->setVisible(m_caption.has_value());
    // The whole third row hides when there is neither a change nor a caption, so the card keeps no
    // empty line for it.
    m_changeRow->setVisible(m_delta.has_value() || m_caption.has_value());
}

}  // namespace nivora
