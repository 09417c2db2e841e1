#include "features/expenses/domain/expense_summary.h"

#include <QHash>

namespace nivora {

ExpenseSummary ExpenseSummary::of(const QList<ExpenseRow>& rows) {
    ExpenseSummary summary;
    // Totals by category name, in the order each name is first met in the list. Uncategorized
    // rows share one name and so form one group.
    QList<QString> names;
    QHash<QString, Money> totals;
    for (const ExpenseRow& row : rows) {
        summary.total += row.expense.amount;
        if (!totals.contains(row.categoryName)) {
            names.append(row.categoryName);
        }
        totals[row.categoryName] += row.expense.amount;
    }
    // Only a larger total displaces the leader, so equal totals keep the first-met name.
    for (const QString& name : names) {
        if (!summary.topCategory || totals.value(name) > summary.topCategoryTotal) {
            summary.topCategory = name;
            summary.topCategoryTotal = totals.value(name);
        }
    }
    return summary;
}

QString ExpenseSummary::countText(qsizetype count) {
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" expense") : QStringLiteral(" expenses"));
}

}  // namespace nivora
