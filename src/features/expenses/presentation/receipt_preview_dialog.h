#pragma once

#include "core/widgets/content_dialog.h"

namespace nivora {

class ReceiptImageView;

// Shows an image receipt, which the user can zoom and pan, with a way to open it in the
// system's own viewer.
class ReceiptPreviewDialog : public ContentDialog {
    Q_OBJECT

public:
    // `path` as stored, relative to `storageDir`.
    ReceiptPreviewDialog(const QString& path, const QString& storageDir, QWidget* parent = nullptr);

    ReceiptImageView* view() const { return m_view; }

private:
    void openExternally();

    QString m_path;
    QString m_storageDir;
    ReceiptImageView* m_view;
};

// Shows a stored receipt: an image in the preview dialog, a PDF in the system's viewer. False
// when the receipt could not be handed to a viewer (no viewer, or not a receipt the program
// keeps).
bool showReceiptPreview(QWidget* parent, const QString& path, const QString& storageDir);

// The sentence for a receipt no viewer took.
QString receiptNotOpenedMessage();

}  // namespace nivora
