/*
 * Adds a fee head of the user's own: a name box, a combo of every billing kind and an Add button
 * in one row. Enter or the button runs add, which sends the trimmed name with the chosen kind to
 * the controller. Only the name is cleared afterwards, so the chosen kind stays for the next head.
 */
#include "features/setup/presentation/setup_add_fee_head_card.h"

#include "core/academics/fee_head_kind.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/presentation/setup_submit_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace nivora {

SetupAddFeeHeadCard::SetupAddFeeHeadCard(SetupController& controller, QWidget* parent)
    : SectionCard(QStringLiteral("Add your own"),
                  QStringLiteral("Anything the list above does not cover, such as hostel, "
                                 "library, or a security deposit."),
                  parent),
      m_controller(controller),
      m_name(new SetupSubmitBox),
      m_kind(new QComboBox),
      m_add(new QPushButton(QStringLiteral("Add"))) {
    m_name->setPlaceholderText(QStringLiteral("Fee head name"));
    m_name->setAccessibleName(QStringLiteral("Fee head name"));
    for (const FeeHeadKind kind : FeeHeadKinds::all()) {
        // Each item carries the kind's int value as its data, so add can turn it back into a
        // FeeHeadKind without relying on item order or label text.
        m_kind->addItem(FeeHeadKinds::label(kind), static_cast<int>(kind));
    }
    // The box starts on the one-time kind, found by its data value rather than by position.
    m_kind->setCurrentIndex(m_kind->findData(static_cast<int>(FeeHeadKind::oneTime)));
    m_kind->setFixedWidth(260);
    m_kind->setAccessibleName(QStringLiteral("How it is billed"));

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_name, 1);
    row->addWidget(m_kind);
    row->addWidget(m_add);
    setChild(body);
    connect(m_name, &SetupSubmitBox::submitted, this, &SetupAddFeeHeadCard::add);
    connect(m_add, &QPushButton::clicked, this, &SetupAddFeeHeadCard::add);
}

void SetupAddFeeHeadCard::add() {
    const QString name = m_name->text().trimmed();
    // A blank name does nothing, and the name box and the chosen kind stay as they are.
    if (name.isEmpty()) {
        return;
    }
    m_controller.addFeeHead(name, static_cast<FeeHeadKind>(m_kind->currentData().toInt()));
    m_name->clear();
}

}  // namespace nivora
