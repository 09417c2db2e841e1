#pragma once

#include "core/state/provider.h"
#include "features/expenses/domain/expense_category.h"

#include <QComboBox>
#include <QList>

#include <optional>

namespace nivora {

// A drop-down of the expense categories by name, inactive ones included, after a first item
// that stands for no category ("Uncategorized", "All categories").
class CategoryBox : public QComboBox {
    Q_OBJECT

public:
    explicit CategoryBox(const QString& noneLabel, QWidget* parent = nullptr);

    // Lists the categories in the provider's order, keeping the choice when it is still
    // listed; categories that cannot be read leave only the first item.
    void fill(Provider<QList<ExpenseCategory>>& categories);

    // Nothing for the first item.
    std::optional<qint64> categoryId() const;
    // A category not listed shows the first item.
    void setCategoryId(std::optional<qint64> categoryId);

Q_SIGNALS:
    // The user chose an item.
    void chosen();

private:
    QString m_noneLabel;
};

}  // namespace nivora
