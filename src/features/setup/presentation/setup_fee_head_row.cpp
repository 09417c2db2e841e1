/*
 * Shows one fee head as a wrapping row: a fixed-width cell with the tick box and name, the
 * billing-kind combo, the short-code box, the tuition note and the month pills. Each user action
 * calls the controller at once, keyed by the head name given at construction. follow then sets
 * every widget from the FeeHeadForm. The code box is driven through the shared
 * SetupTextControllers under the key "feeCode:" plus the head name.
 */
#include "features/setup/presentation/setup_fee_head_row.h"

#include "core/academics/fee_code.h"
#include "core/academics/fee_head_kind.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/setup_text_controllers.h"
#include "core/widgets/single_line_arrow_keys.h"
#include "core/widgets/themed_label.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/presentation/setup_month_pills.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace nivora {

SetupFeeHeadRow::SetupFeeHeadRow(const QString& headName, SetupController& controller,
                                 SetupTextControllers& texts, QWidget* parent)
    : QWidget(parent),
      m_name(headName),
      m_controller(controller),
      m_texts(texts),
      m_charged(new QCheckBox),
      m_kind(new QComboBox),
      m_code(new QLineEdit),
      m_tuitionNote(new ThemedLabel(QStringLiteral("one head must be this"), TextStyle::caption,
                                    ThemeColor::accent)),
      m_months(new SetupMonthPills(true)) {
    m_charged->setAccessibleName(headName);
    auto* name = new ThemedLabel(headName);
    auto* cell = new QWidget;
    cell->setFixedWidth(220);
    auto* cellRow = new QHBoxLayout(cell);
    cellRow->setContentsMargins(0, 0, 0, 0);
    cellRow->setSpacing(8);
    cellRow->addWidget(m_charged);
    cellRow->addWidget(name, 1);

    // Each kind's integer value is stored as item data, so both follow and the activated handler
    // map kinds by data, not by their position in the list.
    for (const FeeHeadKind kind : FeeHeadKinds::all()) {
        m_kind->addItem(FeeHeadKinds::label(kind), static_cast<int>(kind));
    }
    m_kind->setFixedWidth(260);
    m_kind->setAccessibleName(QStringLiteral("How it is billed"));

    // The default code from feeCodeFor is shown only as the placeholder and in the tooltip; the
    // box holds at most 4 characters.
    const QString code = feeCodeFor(headName);
    m_code->setFixedWidth(72);
    m_code->setMaxLength(4);
    m_code->setPlaceholderText(code);
    m_code->setAccessibleName(QStringLiteral("Short code"));
    m_code->setToolTip(
        QStringLiteral("Short code printed in the challan's fee history. Leave blank to use ") +
        code + QLatin1Char('.'));
    SingleLineArrowKeys::wrap(m_code);

    auto* flow = new FlowLayout(this, 12, 8);
    flow->setContentsMargins(0, 0, 0, 8);
    flow->addWidget(cell);
    flow->addWidget(m_kind);
    flow->addWidget(m_code);
    flow->addWidget(m_tuitionNote);
    flow->addWidget(m_months);

    // clicked, activated and textEdited fire only on user action, not on the setChecked,
    // setCurrentIndex or text changes made in follow. So following the state never calls the
    // controller back.
    connect(m_charged, &QCheckBox::clicked, this,
            [this](bool checked) { m_controller.toggleFeeHead(m_name, checked); });
    connect(m_kind, &QComboBox::activated, this, [this](int index) {
        m_controller.setFeeHeadKind(m_name,
                                    static_cast<FeeHeadKind>(m_kind->itemData(index).toInt()));
    });
    connect(m_code, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_controller.setFeeHeadCode(m_name, text); });
    connect(m_months, &SetupMonthPills::monthToggled, this,
            [this](int month) { m_controller.toggleFeeHeadMonth(m_name, month); });
    connect(m_months, &SetupMonthPills::clearClicked, this,
            [this] { m_controller.clearFeeHeadMonths(m_name); });
}

void SetupFeeHeadRow::follow(const FeeHeadForm& head) {
    m_charged->setChecked(head.selected);
    // findData gives -1 for a kind missing from the combo, and that clears the current choice.
    m_kind->setCurrentIndex(m_kind->findData(static_cast<int>(head.kind)));
    // The kind and code boxes are only disabled while the head is unticked, so their values stay
    // in place.
    m_kind->setEnabled(head.selected);
    m_texts.follow(m_code, QStringLiteral("feeCode:") + m_name, head.shortCode);
    m_code->setEnabled(head.selected);
    m_tuitionNote->setVisible(head.selected && head.kind == FeeHeadKind::tuition);
    const bool seasonal = head.selected && head.kind == FeeHeadKind::seasonal;
    // The pills are updated only while they are shown; hidden pills keep the months they last
    // showed.
    if (seasonal) {
        m_months->follow(head.activeMonths);
    }
    m_months->setVisible(seasonal);
}

}  // namespace nivora
