#pragma once

#include "core/printing/pdf_page_format.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class QBuffer;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPdfDocument;
class QPrinter;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace nivora {

class PdfPreviewPages;
class PdfPreviewTitle;

// The shared preview of a printed document: a toolbar (close, title, zoom), the pages
// rendered at 200 dpi and laid out to fit the area at zoom 1.0, and an action bar to save
// the PDF, choose the page format and print. The document is built by the caller's builder
// for the current page format, first the initial one, again whenever another is chosen and
// for the paper the printer gives; the pane keeps no bytes of its own beyond what it shows.
// The pane is the whole content of a page route: "Close preview" and Escape ask the route
// to close it through closeRequested().
class PdfPreviewPane : public QWidget {
    Q_OBJECT

public:
    // Makes the PDF bytes of the document laid out for a page format; may throw, and the
    // pane then shows the failure's sentence in place of the pages.
    using Builder = std::function<QByteArray(const PdfPageFormat& format)>;
    // Label and page format of each choice, in the order the caller gives.
    using PageFormats = QList<std::pair<QString, PdfPageFormat>>;
    // Where to save the file, given the suggested name; empty to cancel.
    using SavePathPicker = std::function<QString(const QString& suggestedName)>;

    static constexpr qreal minimumZoom = 0.5;
    static constexpr qreal maximumZoom = 3.0;
    static constexpr qreal zoomStep = 1.25;
    static constexpr int renderDotsPerInch = 200;

    PdfPreviewPane(const QString& title, Builder build, const PdfPageFormat& initialPageFormat,
                   PageFormats pageFormats, const QString& fileName, QWidget* parent = nullptr);
    ~PdfPreviewPane() override;

    qreal zoom() const { return m_zoom; }
    // "Fit" at zoom 1.0, otherwise the zoom in whole percent, e.g. "156%".
    QString zoomLabel() const;
    const PdfPageFormat& currentPageFormat() const { return m_format; }
    // Pages of the document shown; 0 while it is built or when it failed.
    int pageCount() const;
    // The size every page is drawn at, in logical pixels, for the current area and zoom.
    QSizeF pageDisplaySize() const;

    // Replaces the save dialog (tests answer with a path of their own).
    void setSavePathPicker(SavePathPicker picker);
    // Builds the document for the current format and writes it to `path` atomically; a
    // failure is shown under the pages and returns false.
    bool saveTo(const QString& path);
    // Builds the document for the printer's paper and prints the pages in its range. A
    // failure to print is not shown.
    void printTo(QPrinter& printer);

Q_SIGNALS:
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildToolbar();
    void buildActionBar();
    void scheduleReload();
    void reload();
    void showMessage(const QString& message);
    void setZoom(qreal zoom);
    void chooseFormat(int index);
    void selectCurrentFormat();
    void saveAs();
    void print();
    void showNotice(const QString& notice);

    QString m_title;
    Builder m_build;
    PdfPageFormat m_format;
    PageFormats m_pageFormats;
    QString m_fileName;
    SavePathPicker m_savePathPicker;
    qreal m_zoom = 1.0;
    bool m_reloadPending = false;

    // The document reads its buffer lazily, so the buffer outlives it: declared first,
    // destroyed last.
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfDocument> m_document;

    PdfPreviewTitle* m_titleLabel = nullptr;
    QToolButton* m_zoomOutButton = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QToolButton* m_zoomInButton = nullptr;
    QToolButton* m_fitButton = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_message = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    PdfPreviewPages* m_pages = nullptr;
    QComboBox* m_formatChooser = nullptr;
    QLabel* m_notice = nullptr;
};

}  // namespace nivora
