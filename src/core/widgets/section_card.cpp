#include "core/widgets/section_card.h"

#include "core/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace nivora {

SectionCard::SectionCard(const QString& title, const QString& subtitle, QWidget* parent)
    : CardFrame(parent),
      m_title(new ThemedLabel(title, TextStyle::bodyStrong, ThemeColor::text)),
      m_subtitle(new ThemedLabel(subtitle, TextStyle::body, ThemeColor::textSecondary)),
      m_header(new QHBoxLayout),
      m_layout(new QVBoxLayout(this)) {
    m_subtitle->setWordWrap(true);

    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(2);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);

    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setSpacing(12);
    m_header->addLayout(titles, 1);

    m_layout->setContentsMargins(padding, padding, padding, padding);
    m_layout->setSpacing(12);
    m_layout->addLayout(m_header);
    // Only now that the label sits in the card: shown without a parent, it would open a
    // window of its own for a moment and take the activation from the program's window.
    m_subtitle->setVisible(!subtitle.isEmpty());
}

QString SectionCard::title() const {
    return m_title->text();
}

void SectionCard::setTitle(const QString& title) {
    m_title->setText(title);
}

QString SectionCard::subtitle() const {
    return m_subtitle->text();
}

void SectionCard::setSubtitle(const QString& subtitle) {
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void SectionCard::setTrailing(QWidget* trailing) {
    delete m_trailing;
    m_trailing = trailing;
    if (trailing) {
        m_header->addWidget(trailing, 0, Qt::AlignTop | Qt::AlignRight);
    }
}

void SectionCard::setChild(QWidget* child) {
    delete m_child;
    m_child = child;
    if (child) {
        m_layout->addWidget(child);
    }
}

}  // namespace nivora
