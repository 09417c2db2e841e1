/*
 * A full-screen preview of a document built as PDF bytes by a builder function for a chosen page
 * format. It has a toolbar with close, title and zoom controls, a stacked message or scrolling
 * page column, and an action bar with save, a notice line, a page-size chooser and print. reload
 * runs the builder, loads the bytes through a QBuffer into a QPdfDocument and hands that to
 * PdfPreviewPages, showing a message instead on any failure. Saving and printing call the builder
 * again, printing with the paper the print dialog chose. A format change queues a rebuild through
 * scheduleReload.
 */
#include "core/widgets/pdf_preview_pane.h"

#include "core/theme/app_theme.h"
#include "core/utils/app_exception.h"
#include "core/utils/whole_file.h"
#include "core/widgets/pdf_preview_pages.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace nivora {

namespace {

// A fixed width, so the zoom text changing length does not shift the buttons beside it.
constexpr int zoomLabelWidth = 52;
// The printer gets pages at its own resolution up to this, which is plenty for text and
// keeps a page's image to a sensible size.
constexpr int maximumPrintDotsPerInch = 300;

// The icons drawnIcon can draw.
enum class IconShape { back, zoomIn, zoomOut, fit, save, print };

// Small line icons drawn here, so the pane needs no icon theme.
QIcon drawnIcon(IconShape shape, const QColor& color) {
    // Drawn in a 20-unit space at ratio 2, so the pixmap is 40 × 40 pixels and stays sharp on
    // high-density screens.
    const qreal ratio = 2.0;
    QPixmap pixmap(QSize(20, 20) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // The colour is fixed when the icon is made.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    switch (shape) {
        case IconShape::back:
            painter.drawLine(QPointF(4, 10), QPointF(16, 10));
            painter.drawPolyline(QPolygonF({QPointF(9, 5), QPointF(4, 10), QPointF(9, 15)}));
            break;
        case IconShape::zoomIn:
        case IconShape::zoomOut:
            painter.drawEllipse(QPointF(8.5, 8.5), 5.5, 5.5);
            painter.drawLine(QPointF(12.5, 12.5), QPointF(17, 17));
            painter.drawLine(QPointF(6, 8.5), QPointF(11, 8.5));
            if (shape == IconShape::zoomIn) {
                painter.drawLine(QPointF(8.5, 6), QPointF(8.5, 11));
            }
            break;
        case IconShape::fit:
            for (const QPointF& corner :
                 {QPointF(3, 3), QPointF(17, 3), QPointF(3, 17), QPointF(17, 17)}) {
                // Each corner gets an L of two 4-unit arms pointing inwards. Corner (3, 3) draws
                // (7, 3), (3, 3), (3, 7).
                const qreal dx = corner.x() < 10 ? 4 : -4;
                const qreal dy = corner.y() < 10 ? 4 : -4;
                painter.drawPolyline(
                    QPolygonF({corner + QPointF(dx, 0), corner, corner + QPointF(0, dy)}));
            }
            break;
        case IconShape::save:
            painter.drawLine(QPointF(10, 3), QPointF(10, 13));
            painter.drawPolyline(QPolygonF({QPointF(6, 9), QPointF(10, 13), QPointF(14, 9)}));
            painter.drawPolyline(
                QPolygonF({QPointF(4, 13), QPointF(4, 17), QPointF(16, 17), QPointF(16, 13)}));
            break;
        case IconShape::print:
            painter.drawRect(QRectF(6, 3, 8, 4));
            painter.drawRoundedRect(QRectF(3, 7, 14, 7), 1.5, 1.5);
            painter.drawRect(QRectF(6, 12, 8, 5));
            break;
    }
    painter.end();
    return QIcon(pixmap);
}

}  // namespace

// The title in the toolbar: takes the width left over and is cut with an ellipsis, so a
// long title never pushes the zoom controls out.
class PdfPreviewTitle : public QLabel {
public:
    // The full title is kept, so eliding on each resize always starts from the whole text; the
    // tooltip shows it too.
    explicit PdfPreviewTitle(const QString& title, QWidget* parent)
        : QLabel(parent), m_title(title) {
        // An ignored horizontal policy lets the layout hand the title only the width left over.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(title);
        setText(title);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(m_title, Qt::ElideRight, width()));
    }

private:
    QString m_title;
};

namespace {

// Tells the pages the size of the area they are shown in whenever it changes.
class PreviewScrollArea : public QScrollArea {
public:
    // Not resizable, so the pages widget keeps the size relayout gives it, and scroll bars appear
    // when it outgrows the viewport. A smaller column is centred.
    PreviewScrollArea(PdfPreviewPages* pages, QWidget* parent)
        : QScrollArea(parent), m_pages(pages) {
        setWidget(pages);
        setWidgetResizable(false);
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::NoFrame);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        // The viewport size is the area the pages fit at zoom 1.0.
        m_pages->setArea(viewport()->size());
    }

private:
    PdfPreviewPages* m_pages;
};

}  // namespace

PdfPreviewPane::PdfPreviewPane(const QString& title, Builder build,
                               const PdfPageFormat& initialPageFormat, PageFormats pageFormats,
                               const QString& fileName, QWidget* parent)
    : QWidget(parent),
      m_title(title),
      m_build(std::move(build)),
      m_format(initialPageFormat),
      m_pageFormats(std::move(pageFormats)),
      m_fileName(fileName) {
    // Strong focus lets the pane take keys, Escape among them.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The toolbar is added to the layout first so it sits on top, with the page stack and then the
    // action bar below.
    buildToolbar();

    m_stack = new QStackedWidget(this);
    m_message = new QLabel(m_stack);
    m_message->setObjectName(QStringLiteral("previewMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setMargin(24);
    // Made with the pane as parent; setWidget in the scroll area then reparents it.
    m_pages = new PdfPreviewPages(this);
    m_scrollArea = new PreviewScrollArea(m_pages, m_stack);
    m_stack->addWidget(m_message);
    m_stack->addWidget(m_scrollArea);
    layout->addWidget(m_stack, 1);

    buildActionBar();
    // Needs the zoom controls and the pages widget, so it runs after both bars are built.
    setZoom(1.0);
    // The first build is queued, so the pane shows its loading message before the builder runs.
    scheduleReload();
}

PdfPreviewPane::~PdfPreviewPane() {
    // Members such as the document are destroyed before the base class deletes the child widgets,
    // so the pages drop their pointer to it first.
    m_pages->setDocument(nullptr);
}

void PdfPreviewPane::buildToolbar() {
    const QColor iconColor = palette().color(QPalette::ButtonText);
    auto* toolbar = new QWidget(this);
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);

    // A filled button in the accent colour, as the theme draws every accent button: a palette
    // of its own would lose to the theme's style sheet and leave white text on white.
    auto* close = new QPushButton(drawnIcon(IconShape::back, AppTheme::current().colors().onAccent),
                                  QStringLiteral("Close preview"), toolbar);
    close->setObjectName(QStringLiteral("closePreviewButton"));
    // The accent property selects the style sheet's accent rule for this button.
    close->setProperty("accent", true);
    connect(close, &QPushButton::clicked, this, &PdfPreviewPane::closeRequested);
    row->addWidget(close);

    m_titleLabel = new PdfPreviewTitle(m_title, toolbar);
    m_titleLabel->setObjectName(QStringLiteral("previewTitle"));
    QFont titleFont = m_titleLabel->font();
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    row->addWidget(m_titleLabel, 1);

    auto toolButton = [&](IconShape shape, const QString& tip, const QString& name) {
        auto* button = new QToolButton(toolbar);
        button->setIcon(drawnIcon(shape, iconColor));
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setObjectName(name);
        button->setAutoRaise(true);
        return button;
    };
    m_zoomOutButton =
        toolButton(IconShape::zoomOut, QStringLiteral("Zoom out"), QStringLiteral("zoomOutButton"));
    m_zoomLabel = new QLabel(toolbar);
    m_zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    m_zoomLabel->setFixedWidth(zoomLabelWidth);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    m_zoomInButton =
        toolButton(IconShape::zoomIn, QStringLiteral("Zoom in"), QStringLiteral("zoomInButton"));
    m_fitButton = toolButton(IconShape::fit, QStringLiteral("Fit to screen"),
                             QStringLiteral("fitToScreenButton"));
    // Zooming steps multiply or divide by zoomStep; setZoom clamps the result, and fit returns to
    // exactly 1.0.
    connect(m_zoomOutButton, &QToolButton::clicked, this, [this] { setZoom(m_zoom / zoomStep); });
    connect(m_zoomInButton, &QToolButton::clicked, this, [this] { setZoom(m_zoom * zoomStep); });
    connect(m_fitButton, &QToolButton::clicked, this, [this] { setZoom(1.0); });
    row->addWidget(m_zoomOutButton);
    row->addWidget(m_zoomLabel);
    row->addWidget(m_zoomInButton);
    row->addWidget(m_fitButton);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    // The constructor set a QVBoxLayout on the pane before this runs, which the cast relies on.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(toolbar);
    layout->addWidget(divider);
}

void PdfPreviewPane::buildActionBar() {
    const QColor iconColor = palette().color(QPalette::ButtonText);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);

    // The desktop's form of sharing: save the PDF where the user chooses.
    auto* save =
        new QPushButton(drawnIcon(IconShape::save, iconColor), QStringLiteral("Save as PDF"), bar);
    save->setObjectName(QStringLiteral("saveButton"));
    connect(save, &QPushButton::clicked, this, &PdfPreviewPane::saveAs);
    row->addWidget(save);

    m_notice = new QLabel(bar);
    m_notice->setObjectName(QStringLiteral("previewNotice"));
    // Ignored width, so a long notice does not widen the bar; the tooltip carries the whole text.
    m_notice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_notice, 1);

    auto* formatLabel = new QLabel(QStringLiteral("Page size"), bar);
    m_formatChooser = new QComboBox(bar);
    m_formatChooser->setObjectName(QStringLiteral("pageFormatChooser"));
    formatLabel->setBuddy(m_formatChooser);
    QList<int> order(m_pageFormats.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorted by name, ignoring case, and stable so equal names keep their given order.
    std::stable_sort(order.begin(), order.end(), [this](int left, int right) {
        return QString::compare(m_pageFormats[left].first, m_pageFormats[right].first,
                                Qt::CaseInsensitive) < 0;
    });
    for (const int index : order) {
        // Each item's data is its index in m_pageFormats, so the sorted position maps back to the
        // right format.
        m_formatChooser->addItem(m_pageFormats[index].first, index);
    }
    selectCurrentFormat();
    // activated fires only on a user's choice, not on setCurrentIndex, so selectCurrentFormat
    // never starts a rebuild.
    connect(m_formatChooser, &QComboBox::activated, this, &PdfPreviewPane::chooseFormat);
    row->addWidget(formatLabel);
    row->addWidget(m_formatChooser);

    auto* printButton =
        new QPushButton(drawnIcon(IconShape::print, iconColor), QStringLiteral("Print"), bar);
    printButton->setObjectName(QStringLiteral("printButton"));
    connect(printButton, &QPushButton::clicked, this, &PdfPreviewPane::print);
    row->addWidget(printButton);

    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(divider);
    layout->addWidget(bar);
}

QString PdfPreviewPane::zoomLabel() const {
    // Zoom 1.0 is the fitted size and reads "Fit"; others read as a percentage, so 1.5 shows
    // "150%".
    if (m_zoom == 1.0) {
        return QStringLiteral("Fit");
    }
    return QString::number(std::lround(m_zoom * 100)) + QLatin1Char('%');
}

int PdfPreviewPane::pageCount() const {
    return m_pages->pageCount();
}

QSizeF PdfPreviewPane::pageDisplaySize() const {
    return m_pages->pageSize();
}

void PdfPreviewPane::setSavePathPicker(SavePathPicker picker) {
    m_savePathPicker = std::move(picker);
}

void PdfPreviewPane::setZoom(qreal zoom) {
    m_zoom = std::clamp(zoom, minimumZoom, maximumZoom);
    m_zoomLabel->setText(zoomLabel());
    // Each zoom button is disabled at its own bound, and fit is disabled when already fitted.
    m_zoomOutButton->setEnabled(m_zoom > minimumZoom);
    m_zoomInButton->setEnabled(m_zoom < maximumZoom);
    m_fitButton->setEnabled(m_zoom != 1.0);
    m_pages->setZoom(m_zoom);
}

void PdfPreviewPane::scheduleReload() {
    // The message is shown on every call, but further calls while a reload is queued add no second
    // one, so quick format changes build once.
    showMessage(QStringLiteral("Preparing the document..."));
    if (m_reloadPending) {
        return;
    }
    // Built once control returns to the event loop, so the loading state shows first.
    m_reloadPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_reloadPending = false;
            reload();
        },
        Qt::QueuedConnection);
}

void PdfPreviewPane::reload() {
    // The pages drop the document first, then the document goes before the buffer it reads from.
    m_pages->setDocument(nullptr);
    m_document.reset();
    m_buffer.reset();
    QByteArray bytes;
    try {
        // A builder failure shows its message in place of the pages and leaves no document.
        bytes = m_build(m_format);
    } catch (const AppException& error) {
        showMessage(error.message());
        return;
    } catch (const std::exception& error) {
        showMessage(QString::fromUtf8(error.what()));
        return;
    }
    // The buffer is a member because the document reads from it for as long as it is loaded.
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->setData(bytes);
    m_buffer->open(QIODevice::ReadOnly);
    m_document = std::make_unique<QPdfDocument>();
    m_document->load(m_buffer.get());
    // A document that is not ready or has no pages shows a message instead of an empty column.
    if (m_document->status() != QPdfDocument::Status::Ready || m_document->pageCount() == 0) {
        showMessage(QStringLiteral("The document could not be shown."));
        return;
    }
    m_pages->setDocument(m_document.get());
    // Set after the document, so the column lays out against the current viewport.
    m_pages->setArea(m_scrollArea->viewport()->size());
    m_stack->setCurrentWidget(m_scrollArea);
}

void PdfPreviewPane::showMessage(const QString& message) {
    m_message->setText(message);
    m_stack->setCurrentWidget(m_message);
}

void PdfPreviewPane::selectCurrentFormat() {
    // Formats are compared regardless of orientation, within 3 units each side. A landscape 842 ×
    // 595 format selects a 595 × 842 choice.
    const qreal shorter = std::min(m_format.width(), m_format.height());
    const qreal longer = std::max(m_format.width(), m_format.height());
    for (int item = 0; item < m_formatChooser->count(); ++item) {
        const PdfPageFormat& choice = m_pageFormats[m_formatChooser->itemData(item).toInt()].second;
        if (std::abs(std::min(choice.width(), choice.height()) - shorter) <= 3 &&
            std::abs(std::max(choice.width(), choice.height()) - longer) <= 3) {
            m_formatChooser->setCurrentIndex(item);
            return;
        }
    }
    // No match leaves the chooser blank rather than naming a wrong size.
    m_formatChooser->setCurrentIndex(-1);
}

void PdfPreviewPane::chooseFormat(int item) {
    if (item < 0) {
        return;
    }
    const PdfPageFormat& choice = m_pageFormats[m_formatChooser->itemData(item).toInt()].second;
    // The orientation shown stays when the paper changes.
    const PdfPageFormat format = m_format.isLandscape() ? choice.landscape() : choice.portrait();
    // Choosing the paper already shown does not rebuild.
    if (format == m_format) {
        return;
    }
    m_format = format;
    scheduleReload();
}

void PdfPreviewPane::saveAs() {
    QString path;
    if (m_savePathPicker) {
        // A picker, when set, replaces the file dialog and gets the suggested file name.
        path = m_savePathPicker(m_fileName);
    } else {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The dialog opens in the user's documents folder with the suggested name.
        path = QFileDialog::getSaveFileName(this, QStringLiteral("Save as PDF"),
                                            QDir(folder).filePath(m_fileName),
                                            QStringLiteral("PDF files (*.pdf)"));
    }
    // An empty path means the choice was cancelled, so nothing is written.
    if (!path.isEmpty()) {
        saveTo(path);
    }
}

bool PdfPreviewPane::saveTo(const QString& path) {
    const QString failure = QStringLiteral("Could not save the document: ");
    QByteArray bytes;
    try {
        // Built afresh for the current format, so the file matches what the builder gives now.
        bytes = m_build(m_format);
    } catch (const AppException& error) {
        showNotice(failure + error.message());
        return false;
    } catch (const std::exception& error) {
        showNotice(failure + QString::fromUtf8(error.what()));
        return false;
    }
    // A returned reason means the write failed; that reason is shown in the notice line.
    if (const std::optional<QString> reason = WholeFile::write(path, bytes)) {
        showNotice(failure + *reason);
        return false;
    }
    showNotice(QStringLiteral("Saved as ") + QDir::toNativeSeparators(path));
    return true;
}

void PdfPreviewPane::showNotice(const QString& notice) {
    m_notice->setText(notice);
    m_notice->setToolTip(notice);
}

void PdfPreviewPane::print() {
    // HighResolution asks for the printer's own resolution rather than the screen's.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_fileName);
    // The paper turned the way the document shown is: a builder may lay a wide document out
    // sideways on the paper it was given.
    PdfPageFormat paper = m_format;
    if (m_document && m_document->pageCount() > 0) {
        const QSizeF first = m_document->pagePointSize(0);
        // Landscape when the first shown page is wider than tall, otherwise portrait.
        paper = first.width() > first.height() ? m_format.landscape() : m_format.portrait();
    }
    printer.setPageLayout(paper.pageLayout());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) {
        // Only an accepted dialog prints.
        printTo(printer);
    }
}

void PdfPreviewPane::printTo(QPrinter& printer) {
    // Full-page mode puts the origin at the paper's edge, which the sheet size below assumes.
    printer.setFullPage(true);
    const PdfPageFormat format =
        PdfPageFormat::fromPageLayout(printer.pageLayout(), m_format.margins());
    QByteArray bytes;
    try {
        bytes = m_build(format);
    } catch (...) {
        // A print that fails shows nothing; the preview is still there to try again.
        return;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() == 0) {
        return;
    }
    // Page numbers here run from 1; a range chosen in the dialog is clamped to the document, and
    // an empty result prints nothing.
    int first = 1;
    int last = document.pageCount();
    if (printer.printRange() == QPrinter::PageRange) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage());
    }
    QPainter painter;
    if (first > last || !painter.begin(&printer)) {
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int resolution = printer.resolution();
    // Images are rendered at the printer's resolution, but no finer than 300 dpi.
    const int dotsPerInch = std::min(resolution, maximumPrintDotsPerInch);
    // The sheet size is in points, the same unit as the PDF pages.
    const QSizeF sheet = printer.pageLayout().fullRect(QPageLayout::Point).size();
    for (int page = first; page <= last; ++page) {
        // newPage goes between pages, never before the first.
        if (page > first) {
            printer.newPage();
        }
        const QSizeF points = document.pagePointSize(page - 1);
        const QImage image = PdfPreviewPages::renderOnWhite(
            document, page - 1, PdfPreviewPages::renderSize(points, dotsPerInch));
        // A page turned the other way from the paper (a wide report laid out sideways, the
        // printer set upright) is turned to match, and a page larger than the paper is made
        // to fit it: nothing is cut off at the paper's edge.
        const bool turned = (points.width() > points.height()) != (sheet.width() > sheet.height());
        const QSizeF upright = turned ? points.transposed() : points;
        // The scale is never above 1, so a page is only shrunk to fit, never enlarged.
        const qreal scale =
            std::min({1.0, sheet.width() / upright.width(), sheet.height() / upright.height()});
        painter.save();
        // Converts points to printer dots: a 300 dpi printer gives 300 / 72 ≈ 4.17 dots per point.
        painter.scale(resolution / 72.0 * scale, resolution / 72.0 * scale);
        if (turned) {
            // After the 90-degree turn a point (x, y) lands at (upright width − y, x). A landscape
            // 842 × 595 page on portrait A4 then fills 0–595 across and 0–842 down, with scale 1.
            painter.translate(upright.width(), 0);
            painter.rotate(90);
        }
        // The image is drawn into the page's size in points, whatever its pixel size.
        painter.drawImage(QRectF(QPointF(0, 0), points), image);
        painter.restore();
    }
    painter.end();
}

void PdfPreviewPane::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Accepted, so the key does not go on to parent widgets once the pane has asked to close.
        event->accept();
        Q_EMIT closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PdfPreviewPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Taking focus when shown lets Escape reach the pane without a click first.
    setFocus(Qt::OtherFocusReason);
}

}  // namespace nivora
