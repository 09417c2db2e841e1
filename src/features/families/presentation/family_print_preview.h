#pragma once

#include "core/printing/print_page_size.h"
#include "core/widgets/pdf_preview_pane.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>

namespace nivora {

// A family document in the shared preview, as a page over the screen that opened it: its
// title, the file name offered for saving and printing, and the document built for the paper
// chosen (A4 first, then A5 or US Letter), read afresh each time. A build that fails shows its
// sentence in place of the pages. While it is open the main window asks before closing.
class FamilyPrintPreview : public QWidget {
    Q_OBJECT

public:
    using Build = std::function<QByteArray(PrintPageSize size)>;

    FamilyPrintPreview(const QString& title, const QString& fileName, Build build,
                       QWidget* parent = nullptr);
    ~FamilyPrintPreview() override;

    const QString& title() const { return m_title; }
    const QString& fileName() const { return m_fileName; }
    PdfPreviewPane* pane() const { return m_pane; }

    // The paper sizes offered, by label, in the order A4, A5, US Letter.
    static const PdfPreviewPane::PageFormats& _formats();

Q_SIGNALS:
    // "Close preview" or Escape.
    void closeRequested();

private:
    // The paper the pane asks for, as one of the three sizes; A4 when it is none of them.
    QByteArray _build(const PdfPageFormat& format) const;

    QString m_title;
    QString m_fileName;
    Build m_build;
    PdfPreviewPane* m_pane;
};

// Pushes a preview of the document over the page `context` is shown on, and returns it; it is
// taken off again by its close button or Escape, and then `onClosed` runs. Without a page
// stack around `context` the preview opens as a window of its own.
FamilyPrintPreview* openFamilyPrintPreview(QWidget* context, FamilyPrintPreview::Build build,
                                           const QString& fileName, const QString& title,
                                           std::function<void()> onClosed = {});

}  // namespace nivora
