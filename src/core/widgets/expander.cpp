/*
 * Builds a card from a Header line stacked over a content frame, and paints the card's outline
 * plus a divider between the two while it is open. The Header sends clicks and keys to toggle and
 * reads isExpanded to choose its chevron. setExpanded is the one place the state changes: it shows
 * or hides the frame, repaints both widgets and emits expandedChanged only on a real change.
 * setHeader and setContent keep their widgets in QPointer fields, which become null if the widget
 * is destroyed elsewhere, so deleting the old one is then a no-op.
 */
#include "core/widgets/expander.h"

#include "core/theme/app_theme.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace nivora {

namespace {

// The header is never shorter than this, even with a one-line label.
constexpr int headerMinimumHeight = 48;
// Side of the square the chevron is centred in. The header layout's right margin reserves the same
// width so the texts stay clear of it.
constexpr int chevronBox = 32;
// Corner radius shared by the card outline, the hover fill and the focus ring, so they all line
// up.
constexpr int radius = 6;

}  // namespace

// The header line: takes clicks and keys for the expander and paints the chevron.
class Expander::Header : public QWidget {
public:
    explicit Header(Expander* expander) : QWidget(expander), m_expander(expander) {
        // Takes focus from both Tab and clicks, so Space and Enter can reach keyPressEvent.
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(headerMinimumHeight);
        // Without hover tracking, entering and leaving would not repaint, and the underMouse fill
        // would not appear or clear.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Toggles only when the release lands inside the header, so pressing and then dragging off
        // cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            m_expander->toggle();
        }
    }

    // Accepting the press stops it from travelling on to the parent, so the header keeps the
    // press-release pair for itself.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter) {
            m_expander->toggle();
            return;
        }
        // Other keys, such as Tab, go on to the usual handling.
        QWidget::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        const ThemeColors& colors = AppTheme::current().colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.hoverFill);
            // Inset by one pixel so the fill sits inside the card's 1-pixel outline.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
        }
        // The box sits 8 pixels in from the right edge and is centred vertically. At the 48-pixel
        // minimum height its top is at (48 - 32) / 2 = 8.
        const QRectF box(width() - chevronBox - 8, (height() - chevronBox) / 2.0, chevronBox,
                         chevronBox);
        // A 12×12 glyph centred in the 32-pixel box.
        const QRectF glyph(box.center() - QPointF(6, 6), QSizeF(12, 12));
        GlyphPainter::paint(painter,
                            m_expander->isExpanded() ? GlyphPainter::Glyph::chevronDown
                                                     : GlyphPainter::Glyph::chevronRight,
                            glyph, colors.textSecondary);
        if (hasFocus()) {
            painter.setPen(QPen(colors.text, 1));
            painter.setBrush(Qt::NoBrush);
            // The half-pixel inset puts the 1-pixel ring on whole pixels so it stays sharp.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
        }
    }

private:
    Expander* m_expander;
};

Expander::Expander(const QString& header, QWidget* parent)
    : QWidget(parent),
      m_header(new Header(this)),
      m_headerLayout(new QHBoxLayout(m_header)),
      m_headerText(new ThemedLabel(header, TextStyle::body, ThemeColor::text)),
      m_contentFrame(new QWidget(this)),
      m_contentLayout(new QVBoxLayout(m_contentFrame)) {
    // A Maximum vertical policy stops the card from growing past its hint, so when collapsed it
    // takes only the header's height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The right margin is chevronBox + 16, which leaves the strip where the Header paints the
    // chevron empty.
    m_headerLayout->setContentsMargins(16, 8, chevronBox + 16, 8);
    m_headerLayout->addWidget(m_headerText, 1);

    m_contentLayout->setContentsMargins(16, 16, 16, 16);
    // Hidden here to match m_expanded starting false.
    m_contentFrame->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_contentFrame);
}

void Expander::setHeaderText(const QString& header) {
    m_headerText->setText(header);
}

void Expander::setHeader(QWidget* header) {
    // On the first call the pointer is null, and deleting null does nothing.
    delete m_headerWidget;
    m_headerWidget = header;
    // The plain text label is hidden while a custom header is set and shown again when null is
    // passed.
    m_headerText->setVisible(header == nullptr);
    if (header) {
        // Inserted at index 0, ahead of the hidden label, with stretch 1 so it fills the line.
        m_headerLayout->insertWidget(0, header, 1);
    }
}

void Expander::setContent(QWidget* content) {
    // The old content is deleted before the new one takes its place in the frame's layout.
    delete m_content;
    m_content = content;
    if (content) {
        m_contentLayout->addWidget(content);
    }
}

void Expander::setExpanded(bool expanded) {
    // Setting the same state again does nothing, so expandedChanged fires only on a change.
    if (expanded == m_expanded) {
        return;
    }
    m_expanded = expanded;
    m_contentFrame->setVisible(expanded);
    // The header repaints its chevron, and the card repaints to add or remove the divider.
    m_header->update();
    update();
    Q_EMIT expandedChanged(expanded);
}

void Expander::paintEvent(QPaintEvent*) {
    const ThemeColors& colors = AppTheme::current().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.divider, 1));
    painter.setBrush(colors.card);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (m_expanded) {
        // The divider runs along the content frame's top edge. The extra 0.5 puts the 1-pixel line
        // on whole pixels.
        const qreal y = m_contentFrame->geometry().top() + 0.5;
        painter.drawLine(QPointF(1, y), QPointF(width() - 1, y));
    }
}

}  // namespace nivora
