#pragma once

#include "core/printing/pdf_placed_text.h"
#include "core/printing/pdf_section.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace nivora {

class PdfLayoutContext;

// A printed document: a title (the PDF's document information) and one or more sections,
// each starting on a new page. toPdf() lays everything out, counts the pages (so footers can
// read "Page n of m"), then paints and returns the PDF file's bytes. Text is set in one
// embedded sans family and extracts as written.
class PdfDocument {
public:
    explicit PdfDocument(const QString& title);

    PdfDocument& addSection(PdfSection section);

    const QString& title() const { return m_title; }
    const QList<PdfSection>& sections() const { return m_sections; }

    // Throws PdfException when the PDF cannot be written. When `placedText` is given, every
    // run of text painted is added to it, page by page in painting order.
    QByteArray toPdf(QList<PdfPlacedText>* placedText = nullptr) const;

    // Runs `use` with a context that measures text exactly as toPdf() will, for a layout that
    // must choose its paper or its type size before the document is made.
    static void measure(const std::function<void(const PdfLayoutContext&)>& use);

private:
    QString m_title;
    QList<PdfSection> m_sections;
};

}  // namespace nivora
