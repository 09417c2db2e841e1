/*
 * Lists a student's payments in a grid, under a "Void a receipt" button and an error bar that
 * stays hidden until a read fails. Voiding opens the void dialog: from the button with no receipt
 * chosen, or from a row's link with that row's receipt. reload reads the payments and the receipts
 * separately, so a failure of one still lets the other drive the tab. Both providers are followed,
 * so a change to either redraws the tab.
 */
#include "features/students/presentation/student_payments_tab.h"

#include "app/app_scope.h"
#include "core/fmt.h"
#include "core/utils/app_exception.h"
#include "core/widgets/data_grid.h"
#include "core/widgets/deferred_reload.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/info_bar.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/presentation/void_receipt_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace nivora {

namespace {

// A caption-sized text of the row, or "—" when there is none.
GridCell caption(const std::optional<QString>& text) {
    // An absent text shows "—" rather than leaving the cell blank.
    return GridCell::text(text.value_or(QStringLiteral("—")), TextStyle::caption);
}

}  // namespace

StudentPaymentsTab::StudentPaymentsTab(AppScope& scope, qint64 studentId, QString fullName,
                                       QWidget* parent)
    : QWidget(parent),
      m_scope(scope),
      m_studentId(studentId),
      m_fullName(std::move(fullName)),
      m_reload(new DeferredReload(this, [this] { reload(); })) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(8);
    m_voidButton = new QPushButton(QStringLiteral("Void a receipt"));
    m_voidButton->setObjectName(QStringLiteral("voidReceipt"));
    // Called with no receipt, so the dialog is left to offer the choice.
    connect(m_voidButton, &QPushButton::clicked, this, [this] { voidReceipt(std::nullopt); });
    column->addWidget(m_voidButton, 0, Qt::AlignRight);
    // The bar is built once and hidden; reload shows it with the error's sentence and hides it
    // again after a good read.
    m_loadError =
        new InfoBar(InfoBarSeverity::error, QStringLiteral("Could not load the payments"));
    m_loadError->setLongLayout(true);
    m_loadError->hide();
    column->addWidget(m_loadError);

    using Column = GridColumn<Payment>;
    m_grid = new DataGrid<Payment>;
    m_grid->setObjectName(QStringLiteral("paymentGrid"));
    m_grid->setColumns({
        Column::fixed(QStringLiteral("Receipt"), 120,
                      [](const Payment& payment) { return caption(payment.receiptNo); }),
        Column::fixed(
            QStringLiteral("Date"), 100,
            [](const Payment& payment) { return GridCell::text(Fmt::date(payment.paidOn)); }),
        // Beside the roster the pane is narrow: the receipt, its date, the amount and its void
        // stay; the entry time goes first, then the reference, the method and who took it.
        Column::fixed(QStringLiteral("Entered on"), 170,
                      [](const Payment& payment) {
                          return GridCell(CellRun::enteredOn(payment.createdAt, payment.paidOn));
                      })
            .givingWay(1),
        Column::fixed(
            QStringLiteral("Amount"), 110,
            [](const Payment& payment) { return GridCell(CellRun::money(payment.amount)); }, true),
        Column::fixed(QStringLiteral("Method"), 120,
                      [](const Payment& payment) {
                          return GridCell::text(payment.method.label(), TextStyle::caption);
                      })
            .givingWay(3),
        Column::flexible(QStringLiteral("Reference"), 2,
                         [](const Payment& payment) { return caption(payment.reference); })
            .givingWay(2),
        Column::flexible(QStringLiteral("Received by"), 2,
                         [](const Payment& payment) { return caption(payment.receivedBy); })
            .givingWay(4),
        Column::fixed(
            QString(), 80,
            [this](const Payment& payment) {
                // An unnumbered payment is voided on its own, by its id.
                const ReceiptRef receipt = payment.receiptNo
                                               ? ReceiptRef::numbered(*payment.receiptNo)
                                               : ReceiptRef::unnumbered(payment.id);
                // A numbered receipt voids everything on it, and its tooltip says so; an
                // unnumbered payment is voided alone.
                const QString toolTip = payment.receiptNo
                                            ? QStringLiteral("Void receipt ") + *payment.receiptNo +
                                                  QStringLiteral(", and everything on it")
                                            : QStringLiteral("Void this payment");
                return GridCell(CellRun::link(
                    QStringLiteral("Void"), [this, receipt] { voidReceipt(receipt); }, toolTip));
            }),
    });
    m_grid->setRowHeight(38);
    m_grid->setEmpty(new EmptyState(
        GlyphPainter::icon(GlyphPainter::Glyph::wallet), QStringLiteral("No payments yet"),
        QStringLiteral("Payments recorded against this student's challans are listed here with "
                       "date, method and reference.")));
    column->addWidget(m_grid, 1);
    // Takes the height an empty grid leaves, so the empty state stands at the top.
    column->addStretch(0);
    // Both providers feed reload, so a change to either redraws the grid and the button.
    m_reload->follow(scope.fees().studentPaymentsProvider(studentId));
    m_reload->follow(scope.fees().studentReceiptsProvider(studentId));
}

// A failed payments read leaves the list empty, so the grid is cleared rather than keeping old
// rows, while the error bar explains why.
void StudentPaymentsTab::reload() {
    QList<Payment> payments;
    try {
        payments = m_scope.fees().studentPaymentsProvider(m_studentId).read();
        m_loadError->hide();
    } catch (const std::exception& error) {
        m_loadError->show(InfoBarSeverity::error, QStringLiteral("Could not load the payments"),
                          AppException::sentenceOf(error));
    }
    m_grid->setRows(payments);
    // The receipts to pick from; while they cannot be read the rows' own links still void.
    bool anyReceipt = false;
    // A failed receipts read only disables the button; the rows' own Void links keep working.
    try {
        anyReceipt = !m_scope.fees().studentReceiptsProvider(m_studentId).read().isEmpty();
    } catch (const std::exception&) {
        anyReceipt = false;
    }
    m_voidButton->setEnabled(anyReceipt);
    // The button is hidden only when there are neither receipts nor payments. For example,
    // payments listed while the receipts cannot be read gives a visible but disabled button.
    m_voidButton->setVisible(anyReceipt || !payments.isEmpty());
}

// The chosen receipt, or none, passes straight to the dialog together with the current m_fullName.
void StudentPaymentsTab::voidReceipt(const std::optional<ReceiptRef>& receipt) {
    // The dialog refreshes the fee providers itself, which redraws the tab.
    showVoidReceiptDialog(this, m_scope, m_studentId, m_fullName, receipt);
}

}  // namespace nivora
