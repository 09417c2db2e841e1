/*
 * Asks what to print after a payment, and returns the choice. If the caller is still open, it also
 * opens the matching preview over that caller. The question dialog runs in its own block, so it is
 * destroyed before any preview opens. When nothing is opened, onPreviewClosed runs at once;
 * otherwise it is handed to the preview.
 */
#include "features/fees/presentation/payment_recorded_dialog.h"

#include "core/widgets/content_dialog.h"
#include "core/widgets/themed_label.h"
#include "features/fees/presentation/fee_preview_screen.h"

#include <QPointer>

namespace nivora {

PaymentRecordedChoice showPaymentRecorded(QWidget* parent, AppScope& scope,
                                          const QString& receiptNo, std::optional<qint64> challanId,
                                          const QString& challanNo,
                                          std::function<void()> onPreviewClosed) {
    // The guard becomes null if the parent is deleted while the question is open, which the check
    // after exec() relies on.
    const QPointer<QWidget> caller = parent;
    PaymentRecordedChoice choice = PaymentRecordedChoice::nothing;
    {
        ContentDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("paymentRecorded"));
        dialog.setTitle(QStringLiteral("Receipt ") + receiptNo + QStringLiteral(" recorded"));
        dialog.setMaximumDialogWidth(520);
        auto* text = new ThemedLabel(QStringLiteral("Print anything for the parent?"),
                                     TextStyle::body, ThemeColor::text);
        text->setWordWrap(true);
        dialog.setBody(text);
        dialog.setPrimaryButton(QStringLiteral("Receipt"));
        if (challanId) {
            dialog.setSecondaryButton(QStringLiteral("Updated challan"));
        }
        dialog.setCloseButton(QStringLiteral("Nothing"));
        // The handlers capture choice and dialog by reference, which holds only while this block
        // is running.
        QObject::connect(&dialog, &ContentDialog::primaryClicked, &dialog, [&] {
            choice = PaymentRecordedChoice::receipt;
            dialog.accept();
        });
        QObject::connect(&dialog, &ContentDialog::secondaryClicked, &dialog, [&] {
            choice = PaymentRecordedChoice::challan;
            dialog.accept();
        });
        dialog.exec();
    }
    // The page that asked may have closed while the question was open: nothing to open over.
    const bool callerGone = parent && (!caller || !caller->isVisible());
    if (choice == PaymentRecordedChoice::nothing || callerGone) {
        if (onPreviewClosed) {
            onPreviewClosed();
        }
        return PaymentRecordedChoice::nothing;
    }
    if (choice == PaymentRecordedChoice::receipt) {
        openReceiptPreview(caller, scope, receiptNo, std::move(onPreviewClosed));
    } else {
        // "challan" is reachable only through the secondary button, which exists only when
        // challanId is set, so dereferencing it is guarded.
        openChallanPreview(caller, scope, *challanId, challanNo, std::move(onPreviewClosed));
    }
    return choice;
}

}  // namespace nivora
