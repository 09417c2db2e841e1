/*
 * Wraps the shared PDF preview pane for family documents. It turns the pane's page format into one
 * of the print page sizes and hands that to the caller's Build function. While a preview exists it
 * is armed with the window close guard, and the destructor disarms it. openFamilyPrintPreview
 * decides where the preview lives: pushed onto the page stack that is `context` or surrounds it,
 * or otherwise opened as its own window that deletes itself on close.
 */
#include "features/families/presentation/family_print_preview.h"

#include "core/widgets/page_stack.h"
#include "core/window/window_close_guard.h"

#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace nivora {

FamilyPrintPreview::FamilyPrintPreview(const QString& title, const QString& fileName, Build build,
                                       QWidget* parent)
    : QWidget(parent), m_title(title), m_fileName(fileName), m_build(std::move(build)) {
    // The pane is a child of this widget, so the `this` captured in the build lambda lives as long
    // as the pane. The first build is for A4.
    m_pane = new PdfPreviewPane(
        m_title, [this](const PdfPageFormat& format) { return _build(format); },
        PrintPageSize(PrintPageSize::a4).pageFormat(), _formats(), m_fileName, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);
    setFocusProxy(m_pane);
    connect(m_pane, &PdfPreviewPane::closeRequested, this, &FamilyPrintPreview::closeRequested);
    // A close request coming through the guard goes down the same path as the pane's close button.
    // The destructor disarms the guard again.
    WindowCloseGuard::arm(this, [this] { Q_EMIT closeRequested(); });
}

FamilyPrintPreview::~FamilyPrintPreview() {
    WindowCloseGuard::disarm(this);
}

const PdfPreviewPane::PageFormats& FamilyPrintPreview::_formats() {
    // Built once, on the first call, and shared by every preview afterwards.
    static const PdfPreviewPane::PageFormats formats = PrintPageSize::pageFormatChoices();
    return formats;
}

QByteArray FamilyPrintPreview::_build(const PdfPageFormat& format) const {
    // A format not among the three choices is built as A4.
    return m_build(PrintPageSize::fromPdfFormat(format, PrintPageSize::a4));
}

FamilyPrintPreview* openFamilyPrintPreview(QWidget* context, FamilyPrintPreview::Build build,
                                           const QString& fileName, const QString& title,
                                           std::function<void()> onClosed) {
    // Created without a parent. Its owner comes either from the stack push or from setParent
    // further down.
    auto* preview = new FamilyPrintPreview(title, fileName, std::move(build));
    // `context` may itself be the stack. Otherwise the stack around it is looked up.
    PageStack* stack = qobject_cast<PageStack*>(context);
    if (stack == nullptr) {
        stack = PageStack::of(context);
    }
    if (stack != nullptr) {
        // Guarded, so a close request that comes after the stack is destroyed does nothing.
        QPointer<PageStack> route = stack;
        QObject::connect(preview, &FamilyPrintPreview::closeRequested, stack, [route, preview] {
            if (route) {
                route->popThrough(preview);
            }
        });
        // The stack takes the preview together with onClosed. The preview is returned without
        // waiting for it to close.
        stack->push(preview, std::move(onClosed));
        return preview;
    }
    // No page routes around the caller: the preview stands as a window over it.
    preview->setParent(context ? context->window() : nullptr, Qt::Window);
    // Closing deletes the preview, and that destruction is what runs onClosed below.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(title);
    QObject::connect(preview, &FamilyPrintPreview::closeRequested, preview, &QWidget::close);
    if (onClosed) {
        // Tied to destroyed, not to closeRequested, so onClosed also runs when the window is shut
        // some other way.
        QObject::connect(preview, &QObject::destroyed,
                         [onClosed = std::move(onClosed)] { onClosed(); });
    }
    preview->resize(900, 700);
    preview->show();
    return preview;
}

}  // namespace nivora
