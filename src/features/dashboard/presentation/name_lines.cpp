/*
 * Stacks the name over the detail line, centred vertically by equal stretches above and below. The
 * Ignored horizontal policy lets the layout squeeze the widget below its labels' text widths, so
 * it takes whatever room its line leaves.
 */
#include "features/dashboard/presentation/name_lines.h"

#include "core/widgets/themed_label.h"

#include <QVBoxLayout>

namespace nivora {

NameLines::NameLines(const QString& name, const QString& detail, QWidget* parent)
    : QWidget(parent),
      m_name(new ThemedLabel(name, TextStyle::body, ThemeColor::text)),
      m_detail(new ThemedLabel(detail, TextStyle::caption, ThemeColor::textSecondary)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addStretch(1);
    column->addWidget(m_name);
    column->addWidget(m_detail);
    column->addStretch(1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

}  // namespace nivora
