#include "features/expenses/presentation/expense_list_card.h"

#include "core/utils/app_exception.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/themed_label.h"
#include "features/expenses/presentation/line_list.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace nivora {

ExpenseListCard::ExpenseListCard(const QString& title, const QString& subtitle,
                                 const QString& newLabel, const QString& emptyText, QWidget* parent)
    : SectionCard(title, subtitle, parent),
      m_new(new QPushButton(newLabel)),
      m_failure(new InfoBar(InfoBarSeverity::error, {}, {})),
      m_lines(new LineList(4)),
      m_emptyText(emptyText) {
    m_new->setProperty("accent", true);
    setTrailing(m_new);
    m_failure->setClosable(true);
    m_failure->setLongLayout(true);
    m_failure->hide();

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_failure);
    column->addWidget(m_lines);
    setChild(body);
}

void ExpenseListCard::setLines(const QList<QWidget*>& lines) {
    if (lines.isEmpty()) {
        m_lines->setLines(
            {new ThemedLabel(m_emptyText, TextStyle::body, ThemeColor::textSecondary)});
    } else {
        m_lines->setLines(lines);
    }
}

void ExpenseListCard::showFailure(const QString& title, const std::exception& error) {
    const auto* sentence = dynamic_cast<const AppException*>(&error);
    m_failure->show(InfoBarSeverity::error, title,
                    sentence ? sentence->message() : QString::fromUtf8(error.what()));
}

void ExpenseListCard::clearFailure() {
    m_failure->hide();
}

}  // namespace nivora
