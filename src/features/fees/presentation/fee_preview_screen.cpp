/*
 * Each subclass asks FeePreview for one document (a challan by id and number, a receipt by number,
 * or a ledger by student) and passes it to FeePreviewScreen. FeePreviewScreen keeps the preview
 * and fills the page with a PdfPreviewPane that rebuilds the document for whatever page format is
 * chosen. The open helpers create a screen, push it as a full page through FullPageRoute with the
 * caller's close callback, and return it.
 */
#include "features/fees/presentation/fee_preview_screen.h"

#include "app/app_scope.h"
#include "core/widgets/full_page_route.h"
#include "core/widgets/pdf_preview_pane.h"
#include "features/fees/data/fee_providers.h"

#include <QVBoxLayout>

namespace nivora {

FeePreviewScreen::FeePreviewScreen(FeePreview preview, QWidget* parent)
    : QWidget(parent), m_preview(std::move(preview)) {
    // preview was moved into m_preview, so the pane's build callback must read the member; the
    // moved-from argument would be empty.
    const FeePreview& shown = m_preview;
    m_pane = new PdfPreviewPane(
        shown.title(), [&shown](const PdfPageFormat& format) { return shown.build(format); },
        shown.startingSize().pageFormat(), FeePreview::formats(), shown.fileName(), this);
    // The page takes the same title as the pane.
    setWindowTitle(shown.title());
    // Focus given to the page passes to the pane.
    setFocusProxy(m_pane);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);
    // The page was pushed through FullPageRoute, so it is closed the same way rather than hidden
    // or deleted here.
    connect(m_pane, &PdfPreviewPane::closeRequested, this, [this] { FullPageRoute::close(this); });
}

ChallanPreviewScreen::ChallanPreviewScreen(AppScope& scope, qint64 challanId,
                                           const QString& challanNo, QWidget* parent)
    : FeePreviewScreen(FeePreview::challan(scope.core(), scope.fees(), challanId, challanNo),
                       parent) {}

ReceiptPreviewScreen::ReceiptPreviewScreen(AppScope& scope, const QString& receiptNo,
                                           QWidget* parent)
    : FeePreviewScreen(FeePreview::receipt(scope.fees(), receiptNo), parent) {}

LedgerPreviewScreen::LedgerPreviewScreen(AppScope& scope, qint64 studentId,
                                         const QString& studentName, QWidget* parent)
    : FeePreviewScreen(FeePreview::ledger(scope.fees(), studentId, studentName), parent) {}

namespace {

// Returns the screen with its own type, so each open function gives its caller the concrete
// screen.
template <typename Screen>
Screen* open(QWidget* context, Screen* screen, std::function<void()> onClosed) {
    FullPageRoute::push(context, screen, std::move(onClosed));
    return screen;
}

}  // namespace

ReceiptPreviewScreen* openReceiptPreview(QWidget* context, AppScope& scope,
                                         const QString& receiptNo, std::function<void()> onClosed) {
    return open(context, new ReceiptPreviewScreen(scope, receiptNo), std::move(onClosed));
}

LedgerPreviewScreen* openLedgerPreview(QWidget* context, AppScope& scope, qint64 studentId,
                                       const QString& studentName, std::function<void()> onClosed) {
    return open(context, new LedgerPreviewScreen(scope, studentId, studentName),
                std::move(onClosed));
}

ChallanPreviewScreen* openChallanPreview(QWidget* context, AppScope& scope, qint64 challanId,
                                         const QString& challanNo, std::function<void()> onClosed) {
    return open(context, new ChallanPreviewScreen(scope, challanId, challanNo),
                std::move(onClosed));
}

}  // namespace nivora
