/*
 * Lays out the inline new-charge panel in three rows and turns Add, Cancel and Enter into signals.
 * Every route emits only while the form is not busy, and setBusy also disables both buttons
 * without clearing the boxes. form() reads the boxes back as typed, with the fee head id taken
 * from the chosen list row.
 */
#include "features/fees/presentation/add_charge_form.h"

#include "core/widgets/amount_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace nivora {

namespace {

// A margin-free row with 8 pixels between widgets, one for each row of the form.
QHBoxLayout* line() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    return row;
}

QLineEdit* box(const QString& name, const QString& placeholder) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    return edit;
}

}  // namespace

AddChargeForm::AddChargeForm(const QList<FeeHead>& feeHeads, QWidget* parent)
    : ShadedPanel(10, parent),
      m_description(box(QStringLiteral("description"), QStringLiteral("What the charge is for"))),
      m_amount(new AmountBox),
      m_feeHead(new QComboBox),
      m_reason(box(QStringLiteral("reason"), QStringLiteral("Why (optional)"))),
      m_enteredBy(box(QStringLiteral("enteredBy"), QStringLiteral("Entered by"))),
      m_cancel(new QPushButton(QStringLiteral("Cancel"))),
      m_add(new QPushButton(QStringLiteral("Add"))) {
    setObjectName(QStringLiteral("addChargeForm"));
    m_amount->setObjectName(QStringLiteral("amount"));
    m_amount->setReading(AmountBox::Reading::rupeesAndPaisa);
    m_amount->setAffixes(QStringLiteral("Rs"), {});
    m_amount->setPlaceholderText(QStringLiteral("0"));
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_amount->setFixedWidth(130);

    m_feeHead->setObjectName(QStringLiteral("feeHead"));
    m_feeHead->setFixedWidth(220);
    m_feeHead->setPlaceholderText(QStringLiteral("Not a fee head"));
    // Row 0 carries no data, so form() gives no fee head id for it; each later row carries its
    // head's id, or 0 when the head has none.
    m_feeHead->addItem(QStringLiteral("Not a fee head"));
    for (const FeeHead& head : feeHeads) {
        m_feeHead->addItem(head.name, QVariant::fromValue(head.id.value_or(0)));
    }
    // Starts on row 0, so a new charge bills no fee head until one is picked.
    m_feeHead->setCurrentIndex(0);
    m_enteredBy->setFixedWidth(140);

    // Enter adds here; the dialog's own buttons are not pressed by it.
    for (QPushButton* button : {m_cancel, m_add}) {
        button->setAutoDefault(false);
    }
    m_add->setProperty("accent", true);
    // The busy check matches the Enter path, so neither route asks for a second add while a write
    // runs.
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (!m_busy) {
            Q_EMIT addClicked();
        }
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!m_busy) {
            Q_EMIT cancelClicked();
        }
    });
    // Only the text boxes are filtered: Enter in the fee head list is not caught here.
    for (QWidget* edit : {static_cast<QWidget*>(m_description), static_cast<QWidget*>(m_amount),
                          static_cast<QWidget*>(m_reason), static_cast<QWidget*>(m_enteredBy)}) {
        edit->installEventFilter(this);
    }

    auto* first = line();
    first->addWidget(m_description, 1);
    first->addWidget(m_amount);
    auto* second = line();
    second->addWidget(m_feeHead);
    second->addWidget(m_reason, 1);
    second->addWidget(m_enteredBy);
    auto* third = line();
    third->addStretch(1);
    third->addWidget(m_cancel);
    third->addWidget(m_add);
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addLayout(first);
    column->addLayout(second);
    column->addLayout(third);
}

ChargesDialogModel::NewChargeForm AddChargeForm::form() const {
    // currentData() is invalid on row 0, which has no data, so the fee head id comes out as
    // nothing there.
    const QVariant head = m_feeHead->currentData();
    return {
        .description = m_description->text(),
        .amountText = m_amount->text(),
        .feeHeadId = head.isValid() ? std::optional<qint64>(head.toLongLong()) : std::nullopt,
        .reason = m_reason->text(),
        .enteredBy = m_enteredBy->text(),
    };
}

// Disables both buttons and makes the click and Enter handlers ignore input; the typed text stays.
void AddChargeForm::setBusy(bool busy) {
    m_busy = busy;
    m_add->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
}

bool AddChargeForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter or Return in a filtered box emits addClicked when idle and is swallowed either way, so
    // it never reaches the dialog's default button.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!m_busy) {
                Q_EMIT addClicked();
            }
            return true;
        }
    }
    return ShadedPanel::eventFilter(watched, event);
}

}  // namespace nivora
