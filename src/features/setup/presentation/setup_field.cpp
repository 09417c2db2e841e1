/*
 * Wraps the given box under a new label in a margin-free column, 4 pixels apart, and returns the
 * new wrapper for the caller to place.
 */
#include "features/setup/presentation/setup_field.h"

#include "core/widgets/themed_label.h"

#include <QVBoxLayout>

namespace nivora {

QWidget* SetupField::labelled(const QString& label, QWidget* box) {
    auto* field = new QWidget;
    auto* column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new ThemedLabel(label));
    column->addWidget(box);
    return field;
}

}  // namespace nivora
