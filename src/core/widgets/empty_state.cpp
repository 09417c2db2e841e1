/*
 * Builds a centred column of icon mark, title and word-wrapped message, held between two equal
 * stretches so it sits midway down the space it is given. The column layout is kept as a member so
 * setAction can add an action below the message later. m_action is a QPointer, so an action
 * deleted elsewhere reads as null and the next setAction deletes nothing.
 */
#include "core/widgets/empty_state.h"

#include "core/widgets/icon_mark.h"
#include "core/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace nivora {

namespace {

constexpr int iconSize = 40;
constexpr int messageWidth = 380;

}  // namespace

EmptyState::EmptyState(const QIcon& icon, const QString& title, const QString& message,
                       QWidget* parent)
    : QWidget(parent),
      m_icon(new IconMark(icon, iconSize, ThemeColor::textTertiary)),
      m_title(new ThemedLabel(title, TextStyle::bodyStrong, ThemeColor::text)),
      m_message(new ThemedLabel(message, TextStyle::caption, ThemeColor::textSecondary)),
      m_column(new QVBoxLayout) {
    m_title->setAlignment(Qt::AlignCenter);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message->setWordWrap(true);
    // A fixed width makes a long message wrap at 380 pixels instead of widening the block.
    m_message->setFixedWidth(messageWidth);

    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_column->addSpacing(12);
    m_column->addWidget(m_title);
    m_column->addSpacing(4);
    m_column->addWidget(m_message, 0, Qt::AlignHCenter);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 32, 24, 32);
    outer->addStretch(1);
    outer->addLayout(m_column);
    outer->addStretch(1);
    // Only once the mark sits in the block: shown without a parent, it would open a window
    // of its own for a moment.
    m_icon->setVisible(!icon.isNull());
}

QString EmptyState::title() const {
    return m_title->text();
}

QString EmptyState::message() const {
    return m_message->text();
}

void EmptyState::setAction(QWidget* action) {
    // Deleting the old action also takes it out of the column; delete on null does nothing.
    delete m_action;
    m_action = action;
    // A null action only removes the old one.
    if (action) {
        m_column->addSpacing(16);
        m_column->addWidget(action, 0, Qt::AlignHCenter);
    }
}

}  // namespace nivora
