/*
 * A fixed-width combo whose items are session months, each carrying its QDate as data. A user
 * choice emits that date's year and month. setMonths rebuilds the items only when the list
 * changes. follow selects the matching month, or no item at all.
 */
#include "features/setup/presentation/setup_month_combo.h"

#include "core/fmt.h"

#include <QtGlobal>

namespace nivora {

SetupMonthCombo::SetupMonthCombo(int width, QWidget* parent) : QComboBox(parent) {
    setFixedWidth(width);
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QDate month = itemData(index).toDate();
        Q_EMIT monthChosen(month.year(), month.month());
    });
}

void SetupMonthCombo::setMonths(const QList<QDate>& months) {
    // An equal list returns early, so the current selection is not cleared by a rebuild.
    if (months == m_months) {
        return;
    }
    m_months = months;
    clear();
    for (const QDate& month : months) {
        addItem(Fmt::monthName(month.month()).left(3) + QLatin1Char(' ') +
                    QString::number(month.year()),
                month);
    }
}

void SetupMonthCombo::follow(int year, int month) {
    // indexOf gives -1 for a month not in the list, and setCurrentIndex(-1) clears the choice so
    // the placeholder shows; qBound clamps only the month used for the name.
    const int index = static_cast<int>(m_months.indexOf(QDate(year, month, 1)));
    setPlaceholderText(Fmt::monthName(qBound(1, month, 12)) + QLatin1Char(' ') +
                       QString::number(year));
    setCurrentIndex(index);
}

}  // namespace nivora
