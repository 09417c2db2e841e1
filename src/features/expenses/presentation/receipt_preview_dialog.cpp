/*
 * Shows a stored receipt, either in a zoomable image view inside the program or through the
 * system's viewer. showReceiptPreview chooses by file type: other files go straight to
 * ReceiptPicker::openExternally, and images open the modal dialog. That dialog's secondary button
 * tries the external viewer again and reports a refusal in the dialog's error bar.
 */
#include "features/expenses/presentation/receipt_preview_dialog.h"

#include "core/utils/receipt_picker.h"
#include "features/expenses/presentation/receipt_image_view.h"

#include <QImageReader>

namespace nivora {

namespace {

QImage readReceipt(const QString& path, const QString& storageDir) {
    const QString full = ReceiptPicker::fullPath(path, storageDir);
    // An empty full path gives a null image, which the view shows as unreadable.
    if (full.isEmpty()) {
        return {};
    }
    QImageReader reader(full);
    // A phone photo stands the way it was taken.
    reader.setAutoTransform(true);
    return reader.read();
}

}  // namespace

QString receiptNotOpenedMessage() {
    return QStringLiteral(
        "No viewer on this computer opened the receipt. Its file is still kept "
        "with the expense.");
}

ReceiptPreviewDialog::ReceiptPreviewDialog(const QString& path, const QString& storageDir,
                                           QWidget* parent)
    : ContentDialog(parent),
      m_path(path),
      m_storageDir(storageDir),
      m_view(new ReceiptImageView(readReceipt(path, storageDir))) {
    setTitle(QStringLiteral("Receipt"));
    setMaximumDialogWidth(760);
    setBody(m_view);
    setSecondaryButton(QStringLiteral("Open externally"));
    setPrimaryButton(QStringLiteral("Close"));
    connect(this, &ContentDialog::secondaryClicked, this, &ReceiptPreviewDialog::openExternally);
    connect(this, &ContentDialog::primaryClicked, this, &QDialog::accept);
}

void ReceiptPreviewDialog::openExternally() {
    // A previous refusal is cleared first, so the bar only reflects this attempt.
    clearError();
    if (!ReceiptPicker::openExternally(m_path, m_storageDir)) {
        showError(QStringLiteral("Not opened"), receiptNotOpenedMessage());
    }
}

bool showReceiptPreview(QWidget* parent, const QString& path, const QString& storageDir) {
    if (!ReceiptPicker::isImage(path)) {
        return ReceiptPicker::openExternally(path, storageDir);
    }
    ReceiptPreviewDialog dialog(path, storageDir, parent);
    dialog.exec();
    // An image counts as shown even when it could not be read, because the dialog itself says so.
    return true;
}

}  // namespace nivora
