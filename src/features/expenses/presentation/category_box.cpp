/*
 * A combo box whose first item carries no data and stands for no category, while each other item
 * carries a category id as its data; categoryId and setCategoryId read and find that data, and
 * fill rebuilds the items while keeping the choice.
 */
#include "features/expenses/presentation/category_box.h"

#include <QSignalBlocker>

#include <exception>

namespace nivora {

CategoryBox::CategoryBox(const QString& noneLabel, QWidget* parent)
    : QComboBox(parent), m_noneLabel(noneLabel) {
    setPlaceholderText(noneLabel);
    addItem(noneLabel);
    // activated fires only on a user's choice, so setCurrentIndex calls never emit chosen.
    connect(this, &QComboBox::activated, this, [this] { Q_EMIT chosen(); });
}

void CategoryBox::fill(Provider<QList<ExpenseCategory>>& categories) {
    const std::optional<qint64> chosenId = categoryId();
    QList<ExpenseCategory> listed;
    try {
        listed = categories.read();
    } catch (const std::exception&) {
        // Nothing to offer but the first item; the page that lists expenses says what failed.
    }
    // Blocks signals while the items are rebuilt and the choice is restored.
    const QSignalBlocker blocker(this);
    clear();
    addItem(m_noneLabel);
    for (const ExpenseCategory& category : listed) {
        if (category.id) {
            addItem(category.name, QVariant::fromValue(*category.id));
        }
    }
    setCategoryId(chosenId);
}

std::optional<qint64> CategoryBox::categoryId() const {
    const QVariant id = currentData();
    return id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
}

void CategoryBox::setCategoryId(std::optional<qint64> categoryId) {
    // Example: an id of 7 that is not listed gives findData -1, which is clamped to index 0.
    const int index = categoryId ? findData(QVariant::fromValue(*categoryId)) : 0;
    setCurrentIndex(std::max(index, 0));
}

}  // namespace nivora
