/*
 * Lays out the shell of a provider-driven page and hands reload scheduling to a DeferredReload,
 * which is given the subclass's reload() and each followed provider.
 */
#include "core/widgets/provider_page.h"

#include "core/state/provider_base.h"
#include "core/utils/app_exception.h"
#include "core/widgets/deferred_reload.h"
#include "core/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace nivora {

ProviderPage::ProviderPage(const QString& title, QWidget* parent)
    : QWidget(parent),
      m_column(new QVBoxLayout(this)),
      m_header(new QHBoxLayout),
      m_reload(new DeferredReload(this, [this] { reload(); })) {
    m_column->setContentsMargins(32, 28, 32, 28);
    m_column->setSpacing(0);
    auto* heading = new ThemedLabel(title, TextStyle::title);
    heading->setObjectName(QStringLiteral("pageTitle"));
    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setSpacing(8);
    // Stretch 1 lets the title take the spare width, so widgets added later by addToHeader sit at
    // the right.
    m_header->addWidget(heading, 1);
    m_column->addLayout(m_header);
    // 16 pixels between the header row and whatever the subclass adds to column().
    m_column->addSpacing(16);
}

QString ProviderPage::sentenceOf(const std::exception& error) {
    return AppException::sentenceOf(error);
}

void ProviderPage::addToHeader(QWidget* widget) {
    // Stretch 0 keeps each added widget at its size hint; vertical centring lines it up with the
    // title.
    m_header->addWidget(widget, 0, Qt::AlignVCenter);
}

void ProviderPage::follow(ProviderBase& provider) {
    m_reload->follow(provider);
}

}  // namespace nivora
