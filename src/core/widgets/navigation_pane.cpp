/*
 * Builds the fixed-width side pane: a header with an optional rounded logo and a name, a column of
 * main items, a stretch, a separator and a footer column. add() creates every NavigationItem and
 * keeps it in m_items, so the returned index addresses it in later setters. It connects the item's
 * click either to selection (setCurrentIndex, then selected) or to triggered. The pane paints its
 * own background and draws the separator line itself, finding the separator frame by object name
 * to place it.
 */
#include "core/widgets/navigation_pane.h"

#include "core/theme/app_theme.h"
#include "core/widgets/navigation_item.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace nivora {

namespace {

// Renders the logo into a size-by-size square at ratio 2. The source is first scaled smoothly
// toward the double-density size, then drawn into the logical square and clipped to its rounded
// corners.
QPixmap rounded(const QPixmap& source, int size, qreal radius) {
    const qreal ratio = 2.0;
    QPixmap result(QSize(size, size) * ratio);
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, size, size), radius, radius);
    painter.setClipPath(clip);
    painter.drawPixmap(QRect(0, 0, size, size),
                       source.scaled(QSize(size, size) * ratio, Qt::KeepAspectRatioByExpanding,
                                     Qt::SmoothTransformation));
    return result;
}

}  // namespace

NavigationPane::NavigationPane(QWidget* parent) : QWidget(parent) {
    setFixedWidth(248);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 8);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8 + 8, 8, 12, 12);
    headerLayout->setSpacing(8);
    m_logo = new QLabel(header);
    m_logo->setFixedSize(20, 20);
    m_logo->hide();
    m_name = new QLabel(header);
    m_name->setObjectName(QStringLiteral("schoolName"));
    m_name->setFont(AppTheme::current().font(TextStyle::bodyStrong));
    // The Ignored horizontal policy means a long name cannot widen the pane; the label gets only
    // the width the row leaves it.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    headerLayout->addWidget(m_logo);
    headerLayout->addWidget(m_name, 1);
    layout->addWidget(header);

    m_itemsLayout = new QVBoxLayout;
    m_itemsLayout->setSpacing(2);
    layout->addLayout(m_itemsLayout);
    layout->addStretch(1);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("paneSeparator"));
    separator->setFixedHeight(1);
    layout->addWidget(separator);
    layout->addSpacing(4);
    m_footerLayout = new QVBoxLayout;
    m_footerLayout->setSpacing(2);
    layout->addLayout(m_footerLayout);
    // Sets the fallback name and keeps the logo hidden until a caller supplies a header.
    setHeader(QPixmap(), QString());
}

int NavigationPane::add(const QIcon& icon, const QString& label, bool selectable,
                        QVBoxLayout* layout) {
    auto* item = new NavigationItem(icon, label, selectable, this);
    // Main and footer items share one index sequence in creation order. For example, a footer item
    // added after three main items gets index 3.
    const int index = static_cast<int>(m_items.size());
    m_items.push_back(item);
    layout->addWidget(item);
    // index and selectable are captured by value. A selectable item moves the highlight before
    // emitting selected; a non-selectable one only emits triggered and leaves the current
    // selection as it was.
    connect(item, &QAbstractButton::clicked, this, [this, index, selectable] {
        if (selectable) {
            setCurrentIndex(index);
            Q_EMIT selected(index);
        } else {
            Q_EMIT triggered(index);
        }
    });
    return index;
}

int NavigationPane::addItem(const QIcon& icon, const QString& label) {
    return add(icon, label, true, m_itemsLayout);
}

int NavigationPane::addFooterItem(const QIcon& icon, const QString& label, bool selectable) {
    return add(icon, label, selectable, m_footerLayout);
}

void NavigationPane::setHeader(const QPixmap& logo, const QString& name) {
    // A blank or whitespace-only name falls back to the product name. The tooltip repeats the
    // shown text, since the label may be narrower than the name.
    const QString shown = name.trimmed().isEmpty() ? QStringLiteral("Nivora") : name;
    m_name->setText(shown);
    m_name->setToolTip(shown);
    if (logo.isNull()) {
        m_logo->hide();
    } else {
        m_logo->setPixmap(rounded(logo, 20, 3));
        m_logo->show();
    }
}

QString NavigationPane::headerText() const { return m_name->text(); }

// The index is one returned by addItem or addFooterItem; at() is given no range check here.
void NavigationPane::setBadge(int index, int count) { m_items.at(index)->setBadge(count); }

int NavigationPane::badge(int index) const { return m_items.at(index)->badge(); }

void NavigationPane::setItemText(int index, const QString& label) {
    m_items.at(index)->setText(label);
    // The accessible name is kept in step with the visible label, as the item's constructor sets
    // it.
    m_items.at(index)->setAccessibleName(label);
}

void NavigationPane::setItemIcon(int index, const QIcon& icon) { m_items.at(index)->setIcon(icon); }

QString NavigationPane::itemText(int index) const { return m_items.at(index)->text(); }

void NavigationPane::setCurrentIndex(int index) {
    m_current = index;
    // Every item the loop reaches is updated, so the previous selection clears and only the
    // matching index stays selected.
    for (int i = 0; i < count(); ++i) {
        m_items.at(i)->setSelected(i == index);
    }
}

void NavigationPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::current().colors().window);
    // The separator is found by object name on each paint, and its y comes from the layout. The
    // line is drawn 12 px in from each side in the divider colour, over the window fill.
    const QRect separator(12, findChild<QFrame*>(QStringLiteral("paneSeparator"))->y(),
                          width() - 24, 1);
    painter.fillRect(separator, AppTheme::current().colors().divider);
}

}  // namespace nivora
