/*
 * Shows the months a student can be billed ahead and bills them. The constructor loads the model
 * first: a failed load leaves only Cancel, an empty draft list shows a centred notice, and
 * otherwise the month list, totals and bill button are built and then filled by showMonths.
 * Pressing the button runs the model's bill; success closes the dialog, and a failure redraws from
 * the drafts the model still holds. showBillAheadDialog runs the dialog modally and reports how
 * many months the model billed, if any.
 */
#include "features/fees/presentation/bill_ahead_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/divider.h"
#include "core/widgets/flat_layout.h"
#include "core/widgets/line_list.h"
#include "core/widgets/money_text.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace nivora {

namespace {

// Fixed width of each row's month label, so the charge texts line up across rows.
constexpr int monthWidth = 90;
// The most height the month list takes before it scrolls.
constexpr int listHeight = 260;

}  // namespace

BillAheadDialog::BillAheadDialog(BillAheadDialogModel model, QWidget* parent)
    : ContentDialog(parent), m_model(std::move(model)) {
    setTitle(m_model.title());
    setMaximumDialogWidth(560);
    setCloseButton(QStringLiteral("Cancel"));
    // No body, primary button or connection is made on this path, so bill() cannot be reached.
    if (!load(QStringLiteral("Could not do that"), [this] { m_model.load(); })) {
        // Nothing to bill from: only "Cancel" is offered.
        return;
    }
    // An empty draft list gets a notice in place of the list, and no bill button.
    if (m_model.drafts().isEmpty()) {
        setBody(buildNothingToBill());
        return;
    }
    setBody(buildBody());
    setPrimaryButton(m_model.billLabel());
    connect(this, &ContentDialog::primaryClicked, this, &BillAheadDialog::bill);
    // Fills the list the body just built; bill() calls it again after a failure.
    showMonths();
}

QWidget* BillAheadDialog::buildNothingToBill() {
    auto* text =
        new ThemedLabel(m_model.nothingToBillText(), TextStyle::body, ThemeColor::textSecondary);
    text->setObjectName(QStringLiteral("nothingToBill"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    // Centred in an area about 100 high: margins, which the dialog's measure counts.
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 40, 0, 40);
    column->addWidget(text);
    return area;
}

QWidget* BillAheadDialog::buildBody() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* note = new ThemedLabel(
        QStringLiteral("Raises each remaining month now, so the whole year can be paid in one "
                       "go. Each month is priced at today's fee structure and concession; to "
                       "re-do one later, delete that month's challan first, which is only "
                       "possible while nothing has been paid against it."),
        TextStyle::caption, ThemeColor::textSecondary);
    note->setWordWrap(true);
    column->addWidget(note);
    // Hidden until the model has stored text; showMonths shows or hides it.
    m_stored = new ThemedLabel({}, TextStyle::caption, ThemeColor::text);
    m_stored->setObjectName(QStringLiteral("stored"));
    m_stored->setWordWrap(true);
    m_stored->hide();
    column->addWidget(m_stored);

    m_monthList = new LineList(6);
    m_monthScroll = new QScrollArea;
    m_monthScroll->setObjectName(QStringLiteral("months"));
    m_monthScroll->setWidget(m_monthList);
    m_monthScroll->setWidgetResizable(true);
    m_monthScroll->setFrameShape(QFrame::NoFrame);
    m_monthScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and list draw no background of their own, so the dialog's shows through.
    m_monthScroll->viewport()->setAutoFillBackground(false);
    m_monthList->setAutoFillBackground(false);
    column->addWidget(m_monthScroll);

    column->addWidget(new Divider);
    auto* totals = new QWidget;
    QHBoxLayout* row = FlatLayout::row(totals, 8);
    m_count = new ThemedLabel({}, TextStyle::bodyStrong);
    m_count->setObjectName(QStringLiteral("count"));
    row->addWidget(m_count, 1);
    m_total = new MoneyText;
    m_total->setObjectName(QStringLiteral("total"));
    m_total->setTextStyle(TextStyle::bodyStrong);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_total);
    column->addWidget(totals);
    return body;
}

// Rebuilds every month row from the model's current drafts and hands them to the list at once; it
// also refreshes the stored note, count, total and button label, so it can run again after a
// partial bill.
void BillAheadDialog::showMonths() {
    QList<QWidget*> monthLines;
    const QList<ChallanDraft>& drafts = m_model.drafts();
    for (int index = 0; index < drafts.size(); ++index) {
        const ChallanDraft& draft = drafts.at(index);
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("month%1").arg(index));
        QHBoxLayout* row = FlatLayout::row(line, 8);
        auto* month = new ThemedLabel(BillAheadDialogModel::monthLabel(draft));
        month->setObjectName(QStringLiteral("month"));
        month->setFixedWidth(monthWidth);
        row->addWidget(month);
        const QString lines = BillAheadDialogModel::linesText(draft);
        auto* charges = new ThemedLabel(lines, TextStyle::caption, ThemeColor::textSecondary);
        charges->setObjectName(QStringLiteral("lines"));
        charges->setToolTip(lines);
        if (draft.cancelled) {
            // A month whose challan was cancelled is billed again only in plain sight.
            auto* texts = new QVBoxLayout;
            texts->setContentsMargins(0, 0, 0, 0);
            texts->setSpacing(2);
            texts->addWidget(charges);
            // The mark shows the draft's cancelled text in orange under its charges.
            auto* mark = new ThemedLabel(*draft.cancelled, TextStyle::caption, ThemeColor::orange);
            mark->setObjectName(QStringLiteral("cancelled"));
            mark->setWordWrap(true);
            texts->addWidget(mark);
            row->addLayout(texts, 1);
        } else {
            row->addWidget(charges, 1);
        }
        // Each row shows its draft's net payable; the footer total comes from the model.
        auto* amount = new MoneyText(draft.netPayable());
        amount->setObjectName(QStringLiteral("amount"));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(amount);
        monthLines.append(line);
    }
    m_monthList->setLines(monthLines);
    // As tall as its months until that passes the list's height; past it the months scroll,
    // and the amounts keep a gap from the scroll bar.
    const int height = m_monthList->sizeHint().height();
    // Months needing 400 pixels pass 260, so the scroll area is 260 high and the list gets an
    // 8-pixel right margin; 200 pixels gives a 200-high area with no margin.
    m_monthList->setContentsMargins(0, 0, height > listHeight ? 8 : 0, 0);
    m_monthScroll->setFixedHeight(std::min(height, listHeight));
    const std::optional<QString> stored = m_model.storedText();
    // An absent stored text blanks the label and hides it.
    m_stored->setText(stored.value_or(QString()));
    m_stored->setVisible(stored.has_value());
    m_count->setText(BillAheadDialogModel::monthsText(static_cast<int>(drafts.size())));
    m_total->setAmount(m_model.total());
    // Guarded because the primary button is set only on the path that builds the list.
    if (primaryButton()) {
        primaryButton()->setText(m_model.billLabel());
    }
}

void BillAheadDialog::bill() {
    if (attempt(QStringLiteral("Could not do that"), [this] { m_model.bill(); })) {
        accept();
        return;
    }
    // The months stored before the failure have left the list; the rest wait for the next
    // press.
    showMonths();
    // The redraw can change the list's height, so the dialog is resized to it.
    growToFit();
}

// Returns the number of months billed, or nothing when none was; the dialog's own result is not
// used.
std::optional<int> showBillAheadDialog(QWidget* parent, AppScope& scope, const Student& student) {
    BillAheadDialog dialog(BillAheadDialogModel(scope.core(), scope.fees(), student), parent);
    dialog.exec();
    // Months stored before a failure stay stored even when the dialog is then closed.
    const int billed = dialog.model().billed();
    return billed > 0 ? std::optional<int>(billed) : std::nullopt;
}

}  // namespace nivora
