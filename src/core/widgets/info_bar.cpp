/*
 * Builds and paints an inline message bar: a severity mark, title and text labels in an inner box
 * layout, an optional action and a close button. arrange() turns that layout between a row and a
 * column and runs again whenever the layout choice or text changes; the bar paints itself as a
 * rounded card tinted with the severity colour.
 */
#include "core/widgets/info_bar.h"

#include "core/theme/app_theme.h"
#include "core/widgets/close_button.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/themed_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QResizeEvent>

namespace nivora {

namespace {

QColor severityColor(InfoBarSeverity severity, const ThemeColors& colors) {
    switch (severity) {
        case InfoBarSeverity::info:
            return colors.accent;
        case InfoBarSeverity::success:
            return colors.green;
        case InfoBarSeverity::warning:
            return colors.orange;
        case InfoBarSeverity::error:
            return colors.red;
    }
    return colors.accent;
}

GlyphPainter::Glyph severityGlyph(InfoBarSeverity severity) {
    switch (severity) {
        case InfoBarSeverity::info:
            return GlyphPainter::Glyph::info;
        case InfoBarSeverity::success:
            return GlyphPainter::Glyph::success;
        case InfoBarSeverity::warning:
            return GlyphPainter::Glyph::warning;
        case InfoBarSeverity::error:
            return GlyphPainter::Glyph::error;
    }
    return GlyphPainter::Glyph::info;
}

// The severity colour laid thinly over the card, so the bar reads the same on any page.
QColor tintOver(const QColor& base, const QColor& tint, qreal amount) {
    // Mixes channel by channel: amount 0 keeps the base, 1 gives the tint; a white card under pure
    // red at 0.09 keeps red at 1 and takes green and blue to 0.91.
    return QColor::fromRgbF(base.redF() + (tint.redF() - base.redF()) * amount,
                            base.greenF() + (tint.greenF() - base.greenF()) * amount,
                            base.blueF() + (tint.blueF() - base.blueF()) * amount);
}

class SeverityMark : public QWidget {
public:
    // Holds the bar's severity by reference, so it paints whatever severity the bar has at that
    // moment.
    SeverityMark(const InfoBarSeverity& severity, QWidget* parent)
        : QWidget(parent), m_severity(severity) {
        setFixedSize(16, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        GlyphPainter::paint(painter, severityGlyph(m_severity), QRectF(0, 2, 16, 16),
                            severityColor(m_severity, AppTheme::current().colors()));
    }

private:
    const InfoBarSeverity& m_severity;
};

}  // namespace

InfoBar::InfoBar(InfoBarSeverity severity, const QString& title, const QString& text,
                 QWidget* parent)
    : QWidget(parent),
      m_severity(severity),
      m_mark(new SeverityMark(m_severity, this)),
      m_title(new ThemedLabel(title, TextStyle::bodyStrong, ThemeColor::text)),
      m_text(new ThemedLabel(text, TextStyle::body, ThemeColor::text)),
      m_close(new CloseButton(QStringLiteral("Close"))),
      m_texts(new QBoxLayout(QBoxLayout::LeftToRight)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_title->setWordWrap(true);
    m_text->setWordWrap(true);
    // Hidden until setClosable(true); clicking it hides the whole bar and emits closed().
    m_close->hide();
    connect(m_close, &QToolButton::clicked, this, [this] {
        hide();
        Q_EMIT closed();
    });

    m_texts->setContentsMargins(0, 0, 0, 0);
    m_texts->addWidget(m_title, 0, Qt::AlignTop);
    m_texts->addWidget(m_text, 1, Qt::AlignTop);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 8, 10);
    row->setSpacing(12);
    row->addWidget(m_mark, 0, Qt::AlignTop);
    row->addLayout(m_texts, 1);
    row->addWidget(m_close, 0, Qt::AlignTop);
    arrange();
}

void InfoBar::setSeverity(InfoBarSeverity severity) {
    m_severity = severity;
    update();
}

QString InfoBar::title() const {
    return m_title->text();
}

void InfoBar::setTitle(const QString& title) {
    m_title->setText(title);
}

QString InfoBar::text() const {
    return m_text->text();
}

void InfoBar::setText(const QString& text) {
    m_text->setText(text);
    // A text becoming empty or non-empty changes whether it shows and how the title stretches.
    arrange();
}

void InfoBar::show(InfoBarSeverity severity, const QString& title, const QString& text) {
    setSeverity(severity);
    setTitle(title);
    setText(text);
    QWidget::show();
}

bool InfoBar::isClosable() const {
    return !m_close->isHidden();
}

void InfoBar::setClosable(bool closable) {
    m_close->setVisible(closable);
}

void InfoBar::setLongLayout(bool isLong) {
    m_long = isLong;
    arrange();
}

void InfoBar::setAction(QWidget* action) {
    // m_action is a QPointer: an action already deleted elsewhere reads as null, and deleting null
    // does nothing.
    delete m_action;
    m_action = action;
    if (action) {
        // Added after the title and text; its alignment follows the layout in force at this call.
        m_texts->addWidget(action, 0, m_long ? Qt::AlignLeft : Qt::AlignTop);
    }
}

void InfoBar::arrange() {
    m_texts->setDirection(m_long ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_texts->setSpacing(m_long ? 2 : 12);
    m_text->setVisible(!m_text->text().isEmpty());
    // In a row the text takes the spare width; with the text below, or no text, the title takes
    // it.
    m_texts->setStretchFactor(m_title, m_long || m_text->text().isEmpty() ? 1 : 0);
}

QSize InfoBar::sizeHint() const {
    QSize hint = QWidget::sizeHint();
    // heightForWidth comes from the layout and its word-wrapped labels; before the bar has a width
    // the plain hint stands.
    if (width() > 0 && hasHeightForWidth()) {
        hint.setHeight(qMax(hint.height(), heightForWidth(width())));
    }
    return hint;
}

void InfoBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width can change how many lines the texts wrap onto, so the parent layout is asked for
    // the hint again.
    if (event->oldSize().width() != width()) {
        updateGeometry();
    }
}

void InfoBar::paintEvent(QPaintEvent*) {
    const ThemeColors& colors = AppTheme::current().colors();
    const QColor tone = severityColor(m_severity, colors);
    const bool dark = AppTheme::current().isDark();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Border and fill mix the severity colour into the card colour, more strongly on a dark theme.
    painter.setPen(QPen(tintOver(colors.card, tone, dark ? 0.35 : 0.3), 1));
    painter.setBrush(tintOver(colors.card, tone, dark ? 0.16 : 0.09));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

}  // namespace nivora
