/*
 * Shows one challan's charges as a table, with one row per charge: its description, an editable
 * BilledAmountBox, the paid and due figures and a remove button. Around the table sit a plan
 * warning, an audit line, an inline add form, a cancel link and a collapsible edit history. Every
 * change goes through write(): it drops the request while the dialog is busy, runs the model
 * action under attempt() and, only when that succeeds, rebuilds every row from the model in
 * showCharges(). The rebuild retires the old boxes and carries their typed text and focus to the
 * new ones. Cancelling opens CancelChallanDialog and accepts this dialog once that reports the
 * challan cancelled.
 */
#include "features/fees/presentation/charges_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/divider_line.h"
#include "core/widgets/flat_layout.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/line_list.h"
#include "core/widgets/link_button.h"
#include "core/widgets/money_text.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/presentation/add_charge_form.h"
#include "features/fees/presentation/billed_amount_box.h"
#include "features/fees/presentation/cancel_challan_dialog.h"
#include "features/fees/presentation/remove_charge_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace nivora {

namespace {

// This is the title that attempt() is given for every refused write.
const QString notChanged = QStringLiteral("Not changed");
constexpr int billedWidth = 120;
constexpr int boxGap = 8;
constexpr int paidWidth = 100;
// Wide enough for a semi-bold "Rs. 10,000.50/-".
constexpr int dueWidth = 110;
// The header reserves this same width as spacing, so the Due heading lines up with the Due column
// above the remove cells.
constexpr int removeWidth = 36;

// A width of 0 leaves the label unfixed, so the Charge heading can take its row's stretch.
ThemedLabel* heading(const QString& text, int width, Qt::Alignment alignment = Qt::AlignRight) {
    auto* label = new ThemedLabel(text, TextStyle::caption, ThemeColor::textSecondary);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (width > 0) {
        label->setFixedWidth(width);
    }
    return label;
}

MoneyText* figure(Money amount, int width) {
    auto* text = new MoneyText(amount);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setFixedWidth(width);
    return text;
}

}  // namespace

ChargesDialog::ChargesDialog(AppScope& scope, Challan challan, QWidget* parent)
    : ContentDialog(parent),
      m_scope(scope),
      m_model(scope.core(), scope.fees(), std::move(challan)) {
    setTitle(m_model.title());
    setMaximumDialogWidth(680);
    // A filled "Close" that Enter never presses: Enter belongs to the box it is typed in.
    QPushButton* close = setPrimaryButton(QStringLiteral("Close"));
    close->setDefault(false);
    close->setAutoDefault(false);
    connect(this, &ContentDialog::primaryClicked, this, &QDialog::accept);
    errorBar()->setClosable(true);

    // When loading fails, no body is set and buildBody() never runs, so the widgets it creates are
    // never made; historyShown() checks for that case.
    if (!load(QStringLiteral("Could not load the charges"), [this] { m_model.load(); })) {
        return;
    }
    setBody(buildBody());
    showCharges();
}

QWidget* ChargesDialog::buildBody() {
    auto* body = new QWidget;
    QVBoxLayout* column = FlatLayout::column(body, 8);

    m_planBar = new InfoBar(
        InfoBarSeverity::warning, QStringLiteral("This challan has an instalment plan"),
        QStringLiteral("The plan was agreed against the total as it stands. Changing a charge "
                       "moves that total, so instalments already met can read as due again. "
                       "Arrears already printed on later challans do not change either."));
    m_planBar->setObjectName(QStringLiteral("planBar"));
    m_planBar->setLongLayout(true);
    column->addWidget(m_planBar);

    m_audit = new ThemedLabel({}, TextStyle::caption, ThemeColor::textSecondary);
    m_audit->setObjectName(QStringLiteral("audit"));
    m_audit->setWordWrap(true);
    column->addWidget(m_audit);

    auto* charges = new QWidget;
    QVBoxLayout* chargeColumn = FlatLayout::column(charges, 0);
    chargeColumn->addWidget(buildHeader());
    chargeColumn->addSpacing(4);
    chargeColumn->addWidget(new DividerLine(Qt::Horizontal));
    m_rows = new LineList(0);
    chargeColumn->addWidget(m_rows);
    column->addWidget(charges);

    auto* addArea = new QWidget;
    m_addLayout = FlatLayout::column(addArea, 0);
    m_addButton = new QPushButton(GlyphPainter::themedIcon(GlyphPainter::Glyph::plus),
                                  QStringLiteral("Add a charge"));
    m_addButton->setObjectName(QStringLiteral("addCharge"));
    m_addButton->setAutoDefault(false);
    // The click only sets m_adding; showAddArea() builds the form and hides this button.
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        m_adding = true;
        showAddArea();
    });
    m_addLayout->addWidget(m_addButton, 0, Qt::AlignLeft);
    column->addWidget(addArea);

    m_cancelLink = new LinkButton(QStringLiteral("Cancel this challan\u2026"));
    m_cancelLink->setObjectName(QStringLiteral("cancelChallan"));
    m_cancelLink->setColor(ThemeColor::red);
    connect(m_cancelLink, &QAbstractButton::clicked, this, &ChargesDialog::cancelChallan);
    column->addWidget(m_cancelLink, 0, Qt::AlignLeft);

    m_historyLink = new LinkButton;
    m_historyLink->setObjectName(QStringLiteral("historyLink"));
    connect(m_historyLink, &QAbstractButton::clicked, this, [this] {
        // The link's text and the history lines are rebuilt from the flag, and the dialog then
        // grows for the extra lines.
        m_historyShown = !m_historyShown;
        showHistory();
        growToFit();
    });
    column->addWidget(m_historyLink, 0, Qt::AlignLeft);
    m_history = new LineList(4);
    m_history->setContentsMargins(0, 4, 0, 0);
    column->addWidget(m_history);
    column->addStretch(1);
    return body;
}

QWidget* ChargesDialog::buildHeader() {
    auto* header = new QWidget;
    QHBoxLayout* row = FlatLayout::row(header);
    row->addWidget(heading(QStringLiteral("Charge"), 0, Qt::AlignLeft), 1);
    row->addWidget(heading(QStringLiteral("Billed"), billedWidth));
    row->addWidget(heading(QStringLiteral("Paid"), paidWidth));
    row->addWidget(heading(QStringLiteral("Due"), dueWidth));
    row->addSpacing(removeWidth);
    return header;
}

QWidget* ChargesDialog::buildRow(const ChallanItem& charge) {
    // A charge with no id is keyed as 0 in its object name, in its box and in the lookups by id.
    const qint64 lineId = charge.id.value_or(0);
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("charge%1").arg(lineId));
    QHBoxLayout* row = FlatLayout::row(widget);
    row->setContentsMargins(0, 3, 0, 3);

    auto* description = new ThemedLabel(charge.description);
    description->setObjectName(QStringLiteral("description"));
    description->setToolTip(charge.description);
    row->addWidget(description, 1);

    auto* billed = new BilledAmountBox(lineId, charge.amount);
    billed->setObjectName(QStringLiteral("billed"));
    // The box is 120 - 8 = 112 pixels wide, and the 8-pixel gap after it keeps its digits clear of
    // the Paid figure while the pair still spans the Billed heading's width.
    billed->setFixedWidth(billedWidth - boxGap);
    connect(billed, &BilledAmountBox::committed, this, &ChargesDialog::changeBilled);
    row->addWidget(billed);
    row->addSpacing(boxGap);
    // Boxes are appended in row order; showCharges() relies on this to take the last one as the
    // box of the row just built.
    m_boxes.append(billed);

    MoneyText* paid = figure(charge.paid, paidWidth);
    paid->setObjectName(QStringLiteral("paid"));
    row->addWidget(paid);
    MoneyText* due = figure(ChargesDialogModel::dueOn(charge), dueWidth);
    due->setObjectName(QStringLiteral("due"));
    due->setWeight(QFont::DemiBold);
    row->addWidget(due);

    auto* remove = new QToolButton;
    remove->setObjectName(QStringLiteral("remove"));
    remove->setIcon(GlyphPainter::themedIcon(GlyphPainter::Glyph::trash));
    remove->setToolTip(ChargesDialogModel::removeTip(charge));
    remove->setAccessibleName(ChargesDialogModel::removeTip(charge));
    remove->setEnabled(ChargesDialogModel::canRemove(charge));
    // These properties let setInputsEnabled() re-enable only the removable buttons, and let
    // removeButton() find a button by its line.
    remove->setProperty("removable", ChargesDialogModel::canRemove(charge));
    remove->setProperty("lineId", lineId);
    // Only the id is captured; confirmRemove() looks the charge up again in the model when the
    // button is clicked.
    connect(remove, &QToolButton::clicked, this, [this, lineId] { confirmRemove(lineId); });
    auto* removeCell = new QWidget;
    removeCell->setFixedWidth(removeWidth);
    auto* cellRow = FlatLayout::row(removeCell);
    cellRow->addWidget(remove, 0, Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(removeCell);
    m_removeButtons.append(remove);
    return widget;
}

void ChargesDialog::showCharges() {
    m_planBar->setVisible(m_model.hasPlan());
    m_audit->setText(m_model.auditLine());

    // A box keeps what was typed in it for as long as its charge shows the same figure; the
    // box that had the focus hands it to its line's new box.
    QList<std::pair<std::pair<qint64, Money>, QString>> typed;
    std::optional<qint64> focused;
    for (BilledAmountBox* box : std::as_const(m_boxes)) {
        // The old boxes are retired before they are replaced, so the focus-out that follows cannot
        // emit committed() for a stale line.
        box->retire();
        typed.append({{box->lineId(), box->builtWith()}, box->text()});
        if (box->hasFocus()) {
            focused = box->lineId();
        }
    }
    m_boxes.clear();
    m_removeButtons.clear();
    QList<QWidget*> rows;
    for (const ChallanItem& charge : m_model.charges()) {
        rows.append(buildRow(charge));
        BilledAmountBox* box = m_boxes.constLast();
        for (const auto& [key, text] : std::as_const(typed)) {
            if (key.first == box->lineId() && key.second == box->builtWith()) {
                // The new box's shown text is still the stored figure, so the restored typed text
                // counts as a change and is offered when the box is left.
                box->setText(text);
            }
        }
    }
    m_rows->setLines(rows);
    for (BilledAmountBox* box : std::as_const(m_boxes)) {
        // Focus is restored only after setLines() has placed the new rows in the dialog.
        if (focused == box->lineId()) {
            box->setFocus();
        }
    }
    showAddArea();
    showHistory();
    growToFit();
}

void ChargesDialog::showAddArea() {
    // The form is created on entering add mode and destroyed on leaving it; in every other case
    // both branches do nothing, so repeated calls are harmless.
    if (m_adding && m_addForm == nullptr) {
        m_addForm = new AddChargeForm(m_model.feeHeads());
        connect(m_addForm, &AddChargeForm::addClicked, this, &ChargesDialog::addCharge);
        connect(m_addForm, &AddChargeForm::cancelClicked, this, [this] {
            m_adding = false;
            showAddArea();
        });
        m_addLayout->addWidget(m_addForm);
        // Shown now, not when the layout gets to it, so the dialog grows by it at once.
        m_addForm->show();
        m_addForm->descriptionBox()->setFocus();
    } else if (!m_adding && m_addForm != nullptr) {
        m_addForm->hide();
        // deleteLater() is used because this path can run from the form's own cancelClicked
        // signal, and deleting the sender during its emission is not allowed.
        m_addForm->deleteLater();
        m_addForm = nullptr;
    }
    m_addButton->setVisible(!m_adding);
    growToFit();
}

void ChargesDialog::showHistory() {
    const QList<ChallanItemEdit>& edits = m_model.edits();
    m_historyLink->setVisible(!edits.isEmpty());
    m_historyLink->setText(m_model.historyLink(m_historyShown));
    m_historyLink->updateGeometry();
    // When the history is collapsed or there are no edits, an empty list is passed, so setLines()
    // clears any lines shown before.
    const bool shown = m_historyShown && !edits.isEmpty();
    QList<QWidget*> lines;
    for (const ChallanItemEdit& edit : shown ? edits : QList<ChallanItemEdit>()) {
        auto* line = new ThemedLabel(ChargesDialogModel::describe(edit), TextStyle::caption,
                                     ThemeColor::textSecondary);
        line->setWordWrap(true);
        lines.append(line);
    }
    m_history->setLines(lines);
    m_history->setVisible(shown);
}

QStringList ChargesDialog::historyShown() const {
    QStringList lines;
    // isHidden() tracks an explicit hide(), so the answer does not depend on whether the dialog
    // itself is on screen.
    if (m_history == nullptr || m_history->isHidden()) {
        return lines;
    }
    for (const ThemedLabel* line : m_history->findChildren<ThemedLabel*>()) {
        lines << line->text();
    }
    return lines;
}

// This is a linear search over the current boxes, and it gives nullptr for a line with no row.
BilledAmountBox* ChargesDialog::billedBox(qint64 lineId) const {
    for (BilledAmountBox* box : m_boxes) {
        if (box->lineId() == lineId) {
            return box;
        }
    }
    return nullptr;
}

QToolButton* ChargesDialog::removeButton(qint64 lineId) const {
    for (QToolButton* button : m_removeButtons) {
        if (button->property("lineId").toLongLong() == lineId) {
            return button;
        }
    }
    return nullptr;
}

void ChargesDialog::setInputsEnabled(bool enabled) {
    for (QWidget* control :
         {static_cast<QWidget*>(m_addButton), static_cast<QWidget*>(m_cancelLink)}) {
        control->setEnabled(enabled);
    }
    for (QToolButton* remove : std::as_const(m_removeButtons)) {
        // Re-enabling never turns on a remove button that buildRow() marked as not removable.
        remove->setEnabled(enabled && remove->property("removable").toBool());
    }
    if (m_addForm != nullptr) {
        m_addForm->setBusy(!enabled);
    }
}

void ChargesDialog::write(const std::function<void()>& action) {
    // A request that arrives during another write is dropped rather than queued, for example when
    // focus leaves a box while a write runs.
    if (isBusy()) {
        return;
    }
    // When the write is refused, the rows are not rebuilt, so the boxes keep what was typed in
    // them.
    if (attempt(notChanged, action)) {
        showCharges();
    }
}

void ChargesDialog::changeBilled(qint64 lineId, const QString& shownText,
                                 const QString& typedText) {
    write([this, lineId, shownText, typedText] {
        m_model.changeBilled(lineId, shownText, typedText);
    });
}

void ChargesDialog::confirmRemove(qint64 lineId) {
    if (isBusy()) {
        return;
    }
    const ChallanItem* charge = nullptr;
    // If the charge is no longer in the model, the click does nothing.
    for (const ChallanItem& listed : m_model.charges()) {
        if (listed.id == lineId) {
            charge = &listed;
        }
    }
    if (charge == nullptr) {
        return;
    }
    // The question dialog runs its own event loop, and this dialog may be destroyed during it; the
    // pointer is checked before anything is written.
    QPointer<ChargesDialog> self(this);
    const std::optional<RemoveChargeDialog::Answer> answer = RemoveChargeDialog::ask(this, *charge);
    if (!answer || !self) {
        return;
    }
    write([this, lineId, answer] {
        m_model.removeCharge(lineId, answer->reason, answer->enteredBy);
    });
}

void ChargesDialog::addCharge() {
    if (m_addForm == nullptr) {
        return;
    }
    const ChargesDialogModel::NewChargeForm form = m_addForm->form();
    bool added = false;
    // form and added are captured by reference because write() runs the action before it returns.
    // added stays false when the dialog is busy or addCharge() does not complete, and the form
    // then stays open with its entries.
    write([this, &form, &added] {
        m_model.addCharge(form);
        added = true;
    });
    if (added) {
        m_adding = false;
        showAddArea();
    }
}

void ChargesDialog::cancelChallan() {
    if (isBusy()) {
        return;
    }
    QPointer<ChargesDialog> self(this);
    const bool cancelled = showCancelChallanDialog(this, m_scope, m_model.challan());
    // The pointer guards against this dialog having been destroyed while the cancel dialog was
    // open.
    if (cancelled && self) {
        accept();
    }
}

// The dialog runs modally and nothing is returned, because changes are written to the model as
// they are made.
void showChallanCharges(QWidget* parent, AppScope& scope, const Challan& challan) {
    ChargesDialog dialog(scope, challan, parent);
    dialog.exec();
}

}  // namespace nivora
