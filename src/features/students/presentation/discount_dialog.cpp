/*
 * Runs the add-or-change discount form over a DiscountDialogModel. Each control writes to the
 * model as the user edits, and refresh reapplies the parts that depend on the kind and on the end
 * month. The body is built before refresh runs, because refresh reaches widgets that buildBody
 * creates. Saving goes through the model inside attempt, and the dialog closes as accepted only
 * when attempt reports success.
 */
#include "features/students/presentation/discount_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/month_box.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "features/students/presentation/dialog_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nivora {

namespace {

const QString notSaved = QStringLiteral("Not saved");

}  // namespace

DiscountDialog::DiscountDialog(AppScope& scope, Student student, std::optional<Concession> current,
                               QWidget* parent)
    : ContentDialog(parent),
      m_model(scope.core(), scope.fees(), std::move(student), std::move(current)) {
    setTitle(m_model.title());
    setMaximumDialogWidth(600);
    setBody(buildBody(scope));
    setCloseButton(QStringLiteral("Cancel"));
    setPrimaryButton(m_model.primaryText());
    connect(this, &ContentDialog::primaryClicked, this, &DiscountDialog::save);
    // refresh must come after setBody: it sets the value field's label and affixes and decides
    // whether the note and the end-month widgets are visible.
    refresh();
    m_value->setFocus();
}

QWidget* DiscountDialog::buildBody(AppScope& scope) {
    auto* body = new QWidget;
    QVBoxLayout* column = DialogParts::column(body);
    column->addWidget(buildValueRow());
    column->addWidget(buildHeads());
    m_fixedNote = DialogParts::caption(QStringLiteral(
        "A fixed amount comes off each month's bill once, split across the ticked charges in "
        "proportion."));
    m_fixedNote->setObjectName(QStringLiteral("fixedNote"));
    column->addWidget(m_fixedNote);
    column->addWidget(buildMonths());
    if (m_model.isChange()) {
        column->addWidget(DialogParts::caption(QStringLiteral(
            "Months billed before then keep the discount they had, and it stays on record.")));
    }
    m_reason = DialogParts::textBox(QStringLiteral("reason"), m_model.reason,
                                    QStringLiteral("Sibling, scholarship, staff child, hardship"),
                                    [this](const QString& text) { m_model.reason = text; });
    column->addWidget(new LabelledField(QStringLiteral("What it is for"), m_reason));
    m_approval =
        DialogParts::approvalAtFoot(column, m_model.approval(), scope.core().approversProvider);
    return body;
}

QWidget* DiscountDialog::buildValueRow() {
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("kind"));
    m_kind->addItem(QStringLiteral("Percentage off"), static_cast<int>(ConcessionKind::percent));
    m_kind->addItem(QStringLiteral("Fixed amount off each month"),
                    static_cast<int>(ConcessionKind::fixed));
    // Both items carry their ConcessionKind as an int, so findData selects the model's kind, and
    // the handler below casts the int back.
    m_kind->setCurrentIndex(m_kind->findData(static_cast<int>(m_model.kind)));
    // activated fires only for the user's pick; refresh then switches the label, placeholder and
    // affixes to the new kind.
    connect(m_kind, &QComboBox::activated, this, [this](int index) {
        m_model.kind = static_cast<ConcessionKind::Value>(m_kind->itemData(index).toInt());
        refresh();
    });

    m_value = new AmountBox;
    m_value->setObjectName(QStringLiteral("value"));
    m_value->setReading(AmountBox::Reading::rupeesAndPaisa);
    m_value->setText(m_model.valueText);
    connect(m_value, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.valueText = text; });
    // The field starts without a label; refresh names it Percent or Amount.
    m_valueField = new LabelledField(QString(), m_value);

    auto* widget = new QWidget;
    QBoxLayout* row = DialogParts::row(widget);
    row->addWidget(new LabelledField(QStringLiteral("Kind"), m_kind), 3, Qt::AlignTop);
    row->addWidget(m_valueField, 2, Qt::AlignTop);
    return widget;
}

QWidget* DiscountDialog::buildHeads() {
    auto* widget = new QWidget;
    QVBoxLayout* column = DialogParts::column(widget, 6);
    column->addWidget(DialogParts::heading(QStringLiteral("Comes off")));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    const QList<DiscountDialogModel::HeadChoice> offered = m_model.offeredHeads();
    for (qsizetype index = 0; index < offered.size(); ++index) {
        const FeeHead& head = offered.at(index).head;
        QCheckBox* box =
            DialogParts::checkBox(QStringLiteral("head%1").arg(*head.id), offered.at(index).label);
        box->setChecked(m_model.chosenHeads().contains(*head.id));
        connect(box, &QCheckBox::toggled, this,
                [this, id = *head.id](bool ticked) { m_model.setHeadChosen(id, ticked); });
        // Boxes fill two columns row by row: indexes 0 and 1 share row 0, and index 3 sits at row
        // 1, column 1.
        grid->addWidget(box, static_cast<int>(index / 2), static_cast<int>(index % 2));
        m_heads.append(box);
    }
    column->addLayout(grid);
    m_extra = DialogParts::checkBox(QStringLiteral("extra"),
                                    QStringLiteral("Extra charges added by hand"));
    m_extra->setToolTip(QStringLiteral("Books, a trip, anything charged under no fee head"));
    m_extra->setChecked(m_model.coversExtra);
    connect(m_extra, &QCheckBox::toggled, this,
            [this](bool ticked) { m_model.coversExtra = ticked; });
    column->addWidget(m_extra);
    return widget;
}

QWidget* DiscountDialog::buildMonths() {
    m_from = new MonthBox(m_model.from());
    m_from->setObjectName(QStringLiteral("from"));
    connect(m_from, &MonthBox::monthChanged, this,
            [this](const QDate& month) { m_model.setFrom(month); });

    auto* setEnd = new QPushButton(QStringLiteral("No end \u2014 set one"));
    setEnd->setObjectName(QStringLiteral("setEnd"));
    // With autoDefault off, this button never becomes the default that Enter presses in place of
    // the dialog's primary button.
    setEnd->setAutoDefault(false);
    connect(setEnd, &QPushButton::clicked, this, [this] {
        // After the model changes the end, refresh shows either this button or the end-month row
        // to match it.
        m_model.setYearLong();
        refresh();
    });
    m_noEnd = setEnd;

    m_to = new MonthBox(m_model.to().value_or(m_model.from()));
    m_to->setObjectName(QStringLiteral("to"));
    connect(m_to, &MonthBox::monthChanged, this, [this](const QDate& month) {
        // Shown only while an end is set: a pick moves it, never sets one by itself.
        if (m_model.to()) {
            m_model.setTo(month);
        }
    });
    auto* clear = new QPushButton(QStringLiteral("Clear"));
    clear->setObjectName(QStringLiteral("clearEnd"));
    clear->setAutoDefault(false);
    clear->setToolTip(QStringLiteral("No end month"));
    connect(clear, &QPushButton::clicked, this, [this] {
        // Clearing goes through the model; refresh then shows either the set-end button or the end
        // row to match.
        m_model.clearEnd();
        refresh();
    });
    m_endRow = new QWidget;
    QBoxLayout* endRow = DialogParts::row(m_endRow);
    endRow->setSpacing(8);
    endRow->addWidget(m_to, 1);
    endRow->addWidget(clear);

    auto* until = new QWidget;
    QBoxLayout* untilRow = DialogParts::row(until);
    untilRow->addWidget(m_noEnd);
    untilRow->addWidget(m_endRow, 1);
    untilRow->addStretch(0);

    auto* widget = new QWidget;
    QBoxLayout* row = DialogParts::row(widget);
    row->addWidget(new LabelledField(m_model.startLabel(), m_from), 1, Qt::AlignTop);
    row->addWidget(new LabelledField(QStringLiteral("Until"), until), 1, Qt::AlignTop);
    return widget;
}

void DiscountDialog::refresh() {
    const bool percent = m_model.kind == ConcessionKind::percent;
    m_valueField->setLabel(percent ? QStringLiteral("Percent") : QStringLiteral("Amount"));
    m_value->setPlaceholderText(percent ? QStringLiteral("e.g. 10") : QStringLiteral("0"));
    // A fixed amount gets an "Rs" prefix and a percentage gets a "%" suffix; the other side stays
    // empty.
    m_value->setAffixes(percent ? QString() : QStringLiteral("Rs"),
                        percent ? QStringLiteral("%") : QString());
    m_fixedNote->setVisible(!percent);
    const bool hasEnd = m_model.to().has_value();
    if (hasEnd) {
        // The blocker stops setMonth from emitting monthChanged, so copying the model's end into
        // the picker does not write back through setTo.
        const QSignalBlocker quiet(m_to);
        m_to->setMonth(*m_model.to());
    }
    m_noEnd->setVisible(!hasEnd);
    m_endRow->setVisible(hasEnd);
    // growToFit runs after the visibility changes, since showing the end row or the fixed note can
    // need more height.
    growToFit();
}

void DiscountDialog::setInputsEnabled(bool enabled) {
    // The end row is disabled as a whole widget, which also covers the end picker and the Clear
    // button inside it.
    for (QWidget* input : std::initializer_list<QWidget*>{m_kind, m_value, m_extra, m_from, m_noEnd,
                                                          m_endRow, m_reason, m_approval}) {
        input->setEnabled(enabled);
    }
    // Head boxes are kept apart in m_heads, because how many there are depends on the offered
    // heads.
    for (QCheckBox* head : m_heads) {
        head->setEnabled(enabled);
    }
}

void DiscountDialog::save() {
    // Once the model holds a saved id, a further primary click does nothing.
    if (m_model.savedId()) {
        return;
    }
    // A failure is titled "Not saved"; the dialog closes as accepted only when attempt reports
    // success.
    if (attempt(notSaved, [this] { m_model.save(); })) {
        accept();
    }
}

bool showDiscountDialog(QWidget* parent, AppScope& scope, const Student& student,
                        const std::optional<Concession>& current) {
    DiscountDialog dialog(scope, student, current, parent);
    // Accepted comes from the accept() that save calls after a successful save.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace nivora
