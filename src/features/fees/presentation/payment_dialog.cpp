/*
 * Builds the payment form from a PaymentDialogModel and keeps the model as the one holder of
 * values. Every edit is handed to a model setter, and refresh() then copies the model's texts,
 * figures and problem back into the widgets. rebuildRows() makes the line widgets again whenever
 * the received date changes, and refresh() pairs m_rows with model().lines() by index. Recording
 * runs through ContentDialog's attempt(), which accepts the dialog when it succeeds. The two free
 * functions build the model for one student or for a family, run the dialog and return its receipt
 * number.
 */
#include "features/fees/presentation/payment_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/utils/app_exception.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/divider.h"
#include "core/widgets/flat_layout.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/line_list.h"
#include "core/widgets/money_text.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/presentation/payment_method_box.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

// Title of the errors shown when a date change or the recording fails.
const QString notRecorded = QStringLiteral("Not recorded");
// Pixel widths that placeColumns gives the heading and every line alike, so their columns line up;
// linesHeight caps the scrolling list.
constexpr int monthWidth = 44;
constexpr int dueWidth = 90;
constexpr int boxWidth = 96;
constexpr int boxGap = 8;
constexpr int linesHeight = 240;

// The columns of the lines: month, charge, due, then the two boxes.
void placeColumns(QHBoxLayout* row, QWidget* month, QWidget* charge, QWidget* due, QWidget* paying,
                  QWidget* discount) {
    // Every column but the charge gets a fixed width, and the charge takes stretch factor 1, so it
    // alone absorbs the dialog's spare width.
    month->setFixedWidth(monthWidth);
    due->setFixedWidth(dueWidth);
    paying->setFixedWidth(boxWidth);
    discount->setFixedWidth(boxWidth);
    row->addWidget(month);
    row->addWidget(charge, 1);
    row->addWidget(due);
    row->addSpacing(boxGap);
    row->addWidget(paying);
    row->addSpacing(boxGap);
    row->addWidget(discount);
}

AmountBox* amountBox(const QString& name) {
    auto* box = new AmountBox;
    box->setObjectName(name);
    // Each amount box reads rupees and paisa, and its placeholder is cleared so an empty box shows
    // nothing; the discount box sets its own "0" afterwards.
    box->setReading(AmountBox::Reading::rupeesAndPaisa);
    box->setPlaceholderText(QString());
    return box;
}

// A label on the left and its amount on the right.
QWidget* summaryRow(const QString& label, QWidget* value, TextStyle style = TextStyle::body) {
    auto* widget = new QWidget;
    auto* row = FlatLayout::row(widget);
    auto* text = new ThemedLabel(label, style, ThemeColor::textSecondary);
    row->addWidget(text, 1);
    row->addWidget(value);
    return widget;
}

MoneyText* summaryAmount(const QString& name, TextStyle style = TextStyle::body) {
    auto* amount = new MoneyText;
    amount->setObjectName(name);
    // Summary figures keep the normal colour even below zero.
    amount->setRedWhenNegative(false);
    amount->setTextStyle(style);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return amount;
}

void showText(QLineEdit* box, const QString& text) {
    // Only a box the model changed is rewritten, so the one being typed in keeps its cursor.
    if (box->text() != text) {
        box->setText(text);
    }
}

}  // namespace

PaymentDialog::PaymentDialog(PaymentDialogModel model, QWidget* parent)
    : ContentDialog(parent), m_model(std::move(model)) {
    setTitle(m_model.title());
    // The body is built only after the model has loaded, because the builders read its lines,
    // hint, children and dates.
    setMaximumDialogWidth(720);
    setCloseButton(QStringLiteral("Cancel"));
    if (!load(QStringLiteral("Could not load the charges"), [this] { m_model.load(); })) {
        // Nothing to record from: only "Cancel" is offered, so Enter records nothing.
        return;
    }
    setBody(buildBody());
    setPrimaryButton(QStringLiteral("Record payment"));
    connect(this, &ContentDialog::primaryClicked, this, &PaymentDialog::record);
    // refresh() touches every widget pointer, so it must follow setBody(buildBody()); before it
    // the summary shows no figures.
    refresh();
    // The received amount is focused and selected, so typing replaces it at once.
    m_received->setFocus();
    m_received->selectAll();
}

QWidget* PaymentDialog::buildBody() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildTopRow());

    // m_hint must exist before buildLines(), because rebuildRows() writes the hint text as its
    // last step.
    m_hint = new ThemedLabel(m_model.hint(), TextStyle::caption, ThemeColor::textTertiary);
    m_hint->setObjectName(QStringLiteral("hint"));
    m_hint->setWordWrap(true);
    column->addWidget(m_hint);

    column->addWidget(buildLines());
    // Starts empty; refresh() sets its text and decides whether it is shown.
    m_problem = new ThemedLabel({}, TextStyle::caption, ThemeColor::red);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    column->addWidget(m_problem);
    column->addWidget(new Divider);
    column->addWidget(buildSummary());
    column->addWidget(buildReferenceRow());
    // Room left by lines that went with a new date stays below, not between the rows.
    column->addStretch(1);
    return body;
}

QWidget* PaymentDialog::buildTopRow() {
    m_received = amountBox(QStringLiteral("received"));
    m_received->setAffixes(QStringLiteral("Rs"), {});
    m_received->setText(m_model.receivedText());
    // The model may rewrite the received text or spread it over the lines; refresh() then rewrites
    // only the boxes whose text changed.
    connect(m_received, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.editReceived(text);
        refresh();
    });

    m_receivedOn = new QDateEdit(m_model.receivedOn());
    m_receivedOn->setObjectName(QStringLiteral("receivedOn"));
    m_receivedOn->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_receivedOn->setCalendarPopup(true);
    // The lower bound is 1 Jan 2000 unless the model's date is earlier, so the starting date
    // always fits; for example, 15 Dec 1999 becomes the minimum itself.
    m_receivedOn->setDateRange(std::min(QDate(2000, 1, 1), m_model.receivedOn()),
                               m_model.latestReceivedOn());
    connect(m_receivedOn, &QDateEdit::dateChanged, this, [this](QDate date) {
        try {
            m_model.setReceivedOn(date);
        } catch (const AppException& error) {
            // A refused date still leads to a rebuild and refresh, so the rows show whatever the
            // model holds after the failure.
            showError(notRecorded, error.message());
        } catch (const std::exception& error) {
            showError(notRecorded, QString::fromUtf8(error.what()));
        }
        rebuildRows();
        refresh();
        // Called after the rebuild, because a new date can change how many lines there are.
        growToFit();
    });

    m_method = new PaymentMethodBox(m_model.method);
    m_method->setObjectName(QStringLiteral("method"));
    connect(m_method, &PaymentMethodBox::methodChanged, this,
            [this](PaymentMethod method) { m_model.method = method; });

    auto* widget = new QWidget;
    auto* row = FlatLayout::row(widget);
    row->setSpacing(12);
    row->addWidget(new LabelledField(QStringLiteral("Amount received"), m_received), 1,
                   Qt::AlignTop);
    row->addWidget(new LabelledField(QStringLiteral("Received on"), m_receivedOn), 1, Qt::AlignTop);
    row->addWidget(new LabelledField(QStringLiteral("Method"), m_method), 1, Qt::AlignTop);
    return widget;
}

QWidget* PaymentDialog::buildLines() {
    m_lines = new QWidget;
    m_lines->setObjectName(QStringLiteral("lines"));
    auto* column = new QVBoxLayout(m_lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* heading = new QWidget;
    auto headingLabel = [](const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
        auto* label = new ThemedLabel(text, TextStyle::caption, ThemeColor::textSecondary);
        // The "Due" heading is right-aligned to sit over the right-aligned due amounts of the
        // lines.
        label->setAlignment(alignment | Qt::AlignVCenter);
        return label;
    };
    placeColumns(FlatLayout::row(heading), headingLabel(QStringLiteral("Month")),
                 headingLabel(QStringLiteral("Charge")),
                 headingLabel(QStringLiteral("Due"), Qt::AlignRight),
                 headingLabel(QStringLiteral("Paying")), headingLabel(QStringLiteral("Discount")));
    column->addWidget(heading);

    m_rowList = new LineList(4);
    m_lineScroll = new QScrollArea;
    m_lineScroll->setObjectName(QStringLiteral("lineScroll"));
    m_lineScroll->setWidget(m_rowList);
    // Resizable, so the list follows the viewport's width; with the horizontal bar off, lines
    // never scroll sideways.
    m_lineScroll->setWidgetResizable(true);
    m_lineScroll->setFrameShape(QFrame::NoFrame);
    m_lineScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the viewport nor the list fills its background, so the dialog's own background shows
    // through.
    m_lineScroll->viewport()->setAutoFillBackground(false);
    m_rowList->setAutoFillBackground(false);
    column->addWidget(m_lineScroll);
    // Needs m_lines, m_rowList, m_lineScroll and m_hint to exist already.
    rebuildRows();
    return m_lines;
}

void PaymentDialog::rebuildRows() {
    // m_rows is rebuilt in step with the new widgets, in the same order as model().lines().
    m_rows.clear();
    QList<QWidget*> widgets;
    const QList<PaymentDialogModel::Line>& lines = m_model.lines();
    for (int index = 0; index < lines.size(); ++index) {
        const PaymentDialogModel::Line& line = lines.at(index);
        auto* widget = new QWidget;
        widget->setObjectName(QStringLiteral("line%1").arg(index));
        auto* charge = new ThemedLabel(m_model.chargeText(line));
        charge->setObjectName(QStringLiteral("charge"));
        // The tooltip repeats the charge, so its full text can be read on hover.
        charge->setToolTip(m_model.chargeText(line));
        auto* due = new MoneyText(line.due());
        due->setObjectName(QStringLiteral("due"));
        due->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AmountBox* paying = amountBox(QStringLiteral("paying"));
        paying->setText(line.payingText);
        AmountBox* discount = amountBox(QStringLiteral("discount"));
        discount->setPlaceholderText(QStringLiteral("0"));
        discount->setText(line.discountText);
        placeColumns(FlatLayout::row(widget), new ThemedLabel(PaymentDialogModel::monthLabel(line)),
                     charge, due, paying, discount);
        // index is captured by value, so each box edits its own line in the model.
        connect(paying, &QLineEdit::textEdited, this, [this, index](const QString& text) {
            m_model.editPaying(index, text);
            refresh();
        });
        connect(discount, &QLineEdit::textEdited, this, [this, index](const QString& text) {
            m_model.editDiscount(index, text);
            refresh();
        });
        widgets.append(widget);
        m_rows.append(Row{widget, paying, discount});
    }
    m_rowList->setLines(widgets);
    // With no lines, the heading and the list are hidden together.
    m_lines->setVisible(!lines.isEmpty());
    // As tall as its lines until that passes the list's height; past it the lines scroll.
    m_lineScroll->setFixedHeight(std::min(m_rowList->sizeHint().height(), linesHeight));
    // The hint is read again because it may differ once the date or the lines change.
    m_hint->setText(m_model.hint());
}

QWidget* PaymentDialog::buildSummary() {
    auto* widget = new QWidget;
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    m_totalDue = summaryAmount(QStringLiteral("totalDue"));
    column->addWidget(summaryRow(QStringLiteral("Outstanding before this"), m_totalDue));
    m_waived = summaryAmount(QStringLiteral("waived"));
    // The rows are kept as well as their amounts so that refresh() can hide or show a whole row.
    m_waivedRow = summaryRow(QStringLiteral("Discount"), m_waived);
    column->addWidget(m_waivedRow);
    m_allocated = summaryAmount(QStringLiteral("allocated"), TextStyle::bodyStrong);
    column->addWidget(
        summaryRow(QStringLiteral("Put against charges"), m_allocated, TextStyle::bodyStrong));
    m_advance = summaryAmount(QStringLiteral("advance"));
    m_advanceRow = summaryRow(QStringLiteral("Held as advance"), m_advance);
    column->addWidget(m_advanceRow);

    m_heldFor = new QComboBox;
    m_heldFor->setObjectName(QStringLiteral("heldFor"));
    m_heldFor->setFixedWidth(200);
    for (int index = 0; index < m_model.children().size(); ++index) {
        // Each child's position in the model's list is stored as the item data, in the model's
        // order.
        m_heldFor->addItem(m_model.children().at(index).name, index);
    }
    connect(m_heldFor, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_model.heldFor = std::max(index, 0); });
    m_heldForRow = summaryRow(QStringLiteral("Held for"), m_heldFor);
    column->addWidget(m_heldForRow);

    m_stillOutstanding = summaryAmount(QStringLiteral("stillOutstanding"));
    column->addWidget(
        summaryRow(QStringLiteral("Still outstanding after this"), m_stillOutstanding));
    return widget;
}

QWidget* PaymentDialog::buildReferenceRow() {
    m_reference = new QLineEdit;
    m_reference->setObjectName(QStringLiteral("reference"));
    m_reference->setPlaceholderText(QStringLiteral("Slip or cheque no."));
    connect(m_reference, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.reference = text; });
    m_receivedBy = new QLineEdit;
    m_receivedBy->setObjectName(QStringLiteral("receivedBy"));
    m_receivedBy->setPlaceholderText(QStringLiteral("Who took the payment"));
    connect(m_receivedBy, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.receivedBy = text; });

    auto* widget = new QWidget;
    auto* row = FlatLayout::row(widget);
    row->setSpacing(12);
    row->addWidget(new LabelledField(QStringLiteral("Reference"), m_reference), 1, Qt::AlignTop);
    row->addWidget(new LabelledField(QStringLiteral("Received by"), m_receivedBy), 1, Qt::AlignTop);
    return widget;
}

void PaymentDialog::refresh() {
    showText(m_received, m_model.receivedText());
    const QList<PaymentDialogModel::Line>& lines = m_model.lines();
    // Bounded by both sizes, so a mismatch between the widgets and the model's lines never reads
    // past either list.
    for (int index = 0; index < m_rows.size() && index < lines.size(); ++index) {
        showText(m_rows.at(index).paying, lines.at(index).payingText);
        showText(m_rows.at(index).discount, lines.at(index).discountText);
    }
    const PaymentDialogModel::Figures figures = m_model.figures();
    const std::optional<QString> problem = m_model.problem();
    m_totalDue->setAmount(figures.totalDue);
    m_waived->setAmount(figures.waived);
    m_allocated->setAmount(figures.allocated);
    m_advance->setAmount(figures.advance);
    // This sets the combo from the model; if the index changes, the combo's handler writes the
    // same value back.
    m_heldFor->setCurrentIndex(m_model.heldFor);
    m_stillOutstanding->setAmount(figures.stillOutstanding());
    m_problem->setText(problem.value_or(QString()));
    bool appeared = false;
    // appeared turns true only when a hidden widget is shown, so the dialog grows for new rows but
    // never shrinks when rows hide.
    const auto showIf = [&appeared](QWidget* widget, bool shown) {
        appeared = appeared || (shown && widget->isHidden());
        widget->setVisible(shown);
    };
    // The waived and advance rows are shown only when their figure is above a default Money().
    showIf(m_waivedRow, figures.waived > Money());
    showIf(m_advanceRow, figures.advance > Money());
    showIf(m_heldForRow, m_model.asksHeldFor());
    // Once a refused attempt shows the sentence in the error bar, it is not said twice.
    const bool inErrorBar = !errorBar()->isHidden() && errorBar()->text() == problem;
    showIf(m_problem, problem.has_value() && !inErrorBar);
    if (appeared) {
        growToFit();
    }
}

void PaymentDialog::record() {
    // A receipt is recorded once: an Enter that arrives after it has been does nothing.
    if (m_model.recordedReceipt()) {
        return;
    }
    // attempt() reports any failure under "Not recorded"; on success the dialog is accepted with
    // the receipt held in the model.
    if (attempt(notRecorded, [this] { m_model.record(); })) {
        accept();
        return;
    }
    // After a refusal, the problem line is re-evaluated, and it is hidden if the error bar now
    // shows the same sentence.
    refresh();
}

std::optional<QString> showPaymentDialog(QWidget* parent, AppScope& scope, qint64 studentId,
                                         const QString& studentName) {
    // The dialog lives on the stack; its receipt number is read after exec() returns, and is empty
    // when nothing was recorded.
    PaymentDialog dialog(PaymentDialogModel(scope.core(), scope.fees(), studentId, studentName),
                         parent);
    dialog.exec();
    return dialog.receiptNo();
}

std::optional<QString> showFamilyPaymentDialog(QWidget* parent, AppScope& scope,
                                               const QList<PaymentChild>& children, qint64 familyId,
                                               const QString& familyName) {
    PaymentDialog dialog(
        PaymentDialogModel(scope.core(), scope.fees(), children, familyId, familyName), parent);
    dialog.exec();
    return dialog.receiptNo();
}

}  // namespace nivora
