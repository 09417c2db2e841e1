/*
 * Builds the shared frame of the expense settings cards and runs the writes they make at once. The
 * constructor stacks the hidden failure bar above the line list in the card body. Subclasses pass
 * their lines through setLines and send each write through runWrite, which hides the bar on
 * success or shows the thrown message on it. writingSwitch is built on runWrite, so a failed flip
 * also puts the switch back to the state it was built with.
 */
#include "features/expenses/presentation/expense_list_card.h"

#include "core/utils/app_exception.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/line_list.h"
#include "core/widgets/themed_label.h"
#include "core/widgets/toggle_switch.h"

#include <QPushButton>
#include <QSignalBlocker>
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

// An empty list is replaced by a single secondary-coloured label carrying the empty text, so the
// body is not left blank.
void ExpenseListCard::setLines(const QList<QWidget*>& lines) {
    if (lines.isEmpty()) {
        m_lines->setLines(
            {new ThemedLabel(m_emptyText, TextStyle::body, ThemeColor::textSecondary)});
    } else {
        m_lines->setLines(lines);
    }
}

// Only AppException and std::exception are caught, and each puts its own message under failTitle;
// any other thrown type passes on to the caller without touching the bar.
bool ExpenseListCard::runWrite(const QString& failTitle, const std::function<void()>& write) {
    try {
        write();
        clearFailure();
        return true;
    } catch (const AppException& error) {
        m_failure->show(InfoBarSeverity::error, failTitle, error.message());
    } catch (const std::exception& error) {
        m_failure->show(InfoBarSeverity::error, failTitle, QString::fromUtf8(error.what()));
    }
    return false;
}

ToggleSwitch* ExpenseListCard::writingSwitch(bool stored, std::function<void()> write) {
    auto* toggle = new ToggleSwitch;
    toggle->setChecked(stored);
    toggle->setToolTip(stored ? QStringLiteral("Active") : QStringLiteral("Inactive"));
    // `stored` is captured by value, so after a failure the switch returns to the state it was
    // built with. The blocker keeps that reset from emitting the switch's change signals, so
    // nothing treats it as a user flip.
    connect(toggle, &QAbstractButton::clicked, this, [this, toggle, stored, write] {
        if (!runWrite(QStringLiteral("Not changed"), write)) {
            const QSignalBlocker blocker(toggle);
            toggle->setChecked(stored);
        }
    });
    return toggle;
}

void ExpenseListCard::clearFailure() {
    m_failure->hide();
}

}  // namespace nivora
