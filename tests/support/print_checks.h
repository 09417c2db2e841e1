#pragma once

#include "core/printing/pdf_document.h"
#include "core/printing/pdf_placed_text.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace nivora::testing {

// What the tests of printed documents ask of them: whether any text is cut off, and whether
// texts come out in the order a reader meets them.
class PrintChecks {
public:
    // Writes the document and returns the runs of text that are cut off on paper: whose box,
    // measured with the writer's own font metrics, reaches outside the clip it was painted
    // under or outside the page's margins (the first section's, which every section of the fee
    // documents shares), each as "page 2: Rs. 1,500/-". `placed`, when given, gets every run.
    static QStringList cutOff(const PdfDocument& document, QList<PdfPlacedText>* placed = nullptr);

    // Succeeds when every text of `expected` is found in `text`, each after the one before it.
    static ::testing::AssertionResult inOrder(const QString& text, const QStringList& expected);

    // Writes the document into `pdf` and succeeds when it runs over more than one page, no text
    // of it is cut off, every word of a long note of `noteWords` words (see longNote) is
    // printed, and the texts of `expected` follow in order, as pdftotext -raw reads them.
    static ::testing::AssertionResult printsWholeOverPages(const PdfDocument& document,
                                                           int noteWords,
                                                           const QStringList& expected,
                                                           QByteArray& pdf);

    // Succeeds when every page of the PDF opens, as pdftotext -raw reads it, with its footer
    // "Page n of m".
    static ::testing::AssertionResult numberedPages(const QByteArray& pdf);

    // The runs of one page whose text is exactly `text`.
    static QList<PdfPlacedText> runs(const QList<PdfPlacedText>& placed, const QString& text,
                                     int page = 0);
};

}  // namespace nivora::testing
