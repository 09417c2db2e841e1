#pragma once

#include "features/fees/data/fee_preview.h"

#include <QWidget>

#include <functional>

namespace nivora {

class AppScope;
class PdfPreviewPane;

// A full page whose whole content is the preview pane of one printed fee document: the
// challan, receipt and ledger previews. Its close action and Escape close the page.
class FeePreviewScreen : public QWidget {
    Q_OBJECT

public:
    explicit FeePreviewScreen(FeePreview preview, QWidget* parent = nullptr);

    const FeePreview& preview() const { return m_preview; }
    PdfPreviewPane& pane() const { return *m_pane; }

private:
    FeePreview m_preview;
    PdfPreviewPane* m_pane;
};

// The preview of one challan, titled with its number (which may be empty).
class ChallanPreviewScreen : public FeePreviewScreen {
    Q_OBJECT

public:
    ChallanPreviewScreen(AppScope& scope, qint64 challanId, const QString& challanNo,
                         QWidget* parent = nullptr);
};

// The preview of one receipt.
class ReceiptPreviewScreen : public FeePreviewScreen {
    Q_OBJECT

public:
    ReceiptPreviewScreen(AppScope& scope, const QString& receiptNo, QWidget* parent = nullptr);
};

// The preview of one student's fee ledger.
class LedgerPreviewScreen : public FeePreviewScreen {
    Q_OBJECT

public:
    LedgerPreviewScreen(AppScope& scope, qint64 studentId, const QString& studentName,
                        QWidget* parent = nullptr);
};

// Each opens its preview as a full page over `context` (see FullPageRoute) and returns it;
// `onClosed` runs once the page is closed.
ReceiptPreviewScreen* openReceiptPreview(QWidget* context, AppScope& scope,
                                         const QString& receiptNo,
                                         std::function<void()> onClosed = {});
LedgerPreviewScreen* openLedgerPreview(QWidget* context, AppScope& scope, qint64 studentId,
                                       const QString& studentName,
                                       std::function<void()> onClosed = {});
ChallanPreviewScreen* openChallanPreview(QWidget* context, AppScope& scope, qint64 challanId,
                                         const QString& challanNo,
                                         std::function<void()> onClosed = {});

}  // namespace nivora
