/*
 * A section card with a name box and an Add button in one row. Enter in the box and a click on the
 * button both run add, which passes a non-empty trimmed name to the controller and then empties
 * the box.
 */
#include "features/setup/presentation/setup_add_class_card.h"

#include "features/setup/data/setup_controller.h"
#include "features/setup/presentation/setup_submit_box.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace nivora {

SetupAddClassCard::SetupAddClassCard(SetupController& controller, QWidget* parent)
    : SectionCard(QStringLiteral("Add a class"),
                  QStringLiteral("Anything the list above does not cover, such as a class under "
                                 "your own name, such as \"O Level\" or \"Montessori\"."),
                  parent),
      m_controller(controller),
      m_name(new SetupSubmitBox),
      m_add(new QPushButton(QStringLiteral("Add"))) {
    m_name->setPlaceholderText(QStringLiteral("Class name"));
    m_name->setAccessibleName(QStringLiteral("Class name"));
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_name, 1);
    row->addWidget(m_add);
    setChild(body);
    connect(m_name, &SetupSubmitBox::submitted, this, &SetupAddClassCard::add);
    connect(m_add, &QPushButton::clicked, this, &SetupAddClassCard::add);
}

void SetupAddClassCard::add() {
    const QString name = m_name->text().trimmed();
    // A blank or all-space name returns early and leaves whatever the box holds.
    if (name.isEmpty()) {
        return;
    }
    m_controller.addClass(name);
    // The box is cleared only after the controller call returns, so if that call throws, the typed
    // name stays in the box.
    m_name->clear();
}

}  // namespace nivora
