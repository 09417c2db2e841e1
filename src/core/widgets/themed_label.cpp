#include "core/widgets/themed_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace nivora {

ThemedLabel::ThemedLabel(const QString& text, TextStyle style, ThemeColor color, QWidget* parent)
    : QWidget(parent), m_text(text), m_style(style), m_color(color) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ThemedLabel::setText(const QString& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    textChanged();
}

void ThemedLabel::setTextStyle(TextStyle style) {
    m_style = style;
    textChanged();
}

void ThemedLabel::setColor(ThemeColor color) {
    m_color = color;
    update();
}

void ThemedLabel::setWeight(QFont::Weight weight) {
    m_weight = weight;
    textChanged();
}

void ThemedLabel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void ThemedLabel::setWordWrap(bool wrap) {
    m_wordWrap = wrap;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wrap);
    // A fixed height would be the height at the widest width the label may take, cutting
    // lines off where it is given less; wrapped, it is as tall as its width needs.
    policy.setVerticalPolicy(wrap ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    setSizePolicy(policy);
    textChanged();
}

void ThemedLabel::setShrinkToFit(bool shrink) {
    m_shrinkToFit = shrink;
    update();
}

QFont ThemedLabel::textFont() const {
    QFont font = AppTheme::current().font(m_style);
    if (m_weight) {
        font.setWeight(*m_weight);
    }
    return font;
}

QFont ThemedLabel::shownFont() const {
    QFont font = textFont();
    if (!m_shrinkToFit || m_wordWrap || font.pixelSize() <= 0) {
        return font;
    }
    const int full = font.pixelSize();
    const int smallest = full * 7 / 10;
    while (font.pixelSize() > smallest && QFontMetrics(font).horizontalAdvance(m_text) > width()) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

QString ThemedLabel::shownText() const {
    if (m_wordWrap) {
        return m_text;
    }
    return QFontMetrics(shownFont()).elidedText(m_text, Qt::ElideRight, width());
}

QSize ThemedLabel::sizeHint() const {
    const QFontMetrics metrics(textFont());
    if (m_wordWrap) {
        const int widest = maximumWidth() < QWIDGETSIZE_MAX ? maximumWidth() : 480;
        const int width = qMin(metrics.horizontalAdvance(m_text) + 1, widest);
        return {width, heightForWidth(width)};
    }
    return {metrics.horizontalAdvance(m_text) + 1, metrics.height()};
}

QSize ThemedLabel::minimumSizeHint() const {
    const QFontMetrics metrics(textFont());
    if (m_wordWrap) {
        return {metrics.averageCharWidth() * 8, metrics.height()};
    }
    return {qMin(metrics.horizontalAdvance(m_text) + 1, metrics.horizontalAdvance(u'…') * 3),
            metrics.height()};
}

int ThemedLabel::heightForWidth(int width) const {
    const QFontMetrics metrics(textFont());
    if (!m_wordWrap) {
        return metrics.height();
    }
    // Layouts may offer more than the label may take.
    width = qBound(1, width, maximumWidth());
    // Layouts ask again and again for the same width; wrapping the text each time is the
    // costly part of laying out a page with wrapped texts.
    if (width == m_wrappedWidth) {
        return m_wrappedHeight;
    }
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | m_alignment, m_text);
    m_wrappedWidth = width;
    m_wrappedHeight = qMax(bounds.height(), metrics.height());
    return m_wrappedHeight;
}

void ThemedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(shownFont());
    QColor color = colorOf(m_color);
    if (!isEnabled()) {
        color = AppTheme::current().colors().textDisabled;
    }
    painter.setPen(color);
    if (m_wordWrap) {
        painter.drawText(rect(), Qt::TextWordWrap | m_alignment, m_text);
    } else {
        painter.drawText(rect(), m_alignment, shownText());
    }
}

void ThemedLabel::changeEvent(QEvent* event) {
    // A new theme may bring new font metrics with it.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        m_wrappedWidth = -1;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void ThemedLabel::textChanged() {
    m_wrappedWidth = -1;
    updateGeometry();
    update();
}

}  // namespace nivora
