/*
 * Checks for print tests: whether a PdfDocument's laid-out text stays inside its page margins and
 * clips, and whether the text read back from its PDF is whole, spread over pages and in reading
 * order. cutOff works from the runs the writer itself reports it placed, while
 * printsWholeOverPages and numberedPages read the written bytes back through PdfTools.
 * printsWholeOverPages chains the checks in a fixed order (cut-off runs, page count, the long
 * note's words, then inOrder on the raw text) and returns at the first failure.
 */
#include "support/print_checks.h"

#include "support/long_note.h"
#include "support/pdf_tools.h"

namespace nivora::testing {

namespace {

// Rounding in the writer's units; far below anything a reader could see.
constexpr qreal tolerance = 0.01;

// Each edge gets `tolerance` of slack, so a box at most 0.01 past the room still counts as inside,
// e.g. room right 500 and box right 500.005 passes.
bool inside(const QRectF& box, const QRectF& room) {
    return box.left() >= room.left() - tolerance && box.right() <= room.right() + tolerance &&
           box.top() >= room.top() - tolerance && box.bottom() <= room.bottom() + tolerance;
}

}  // namespace

// Reads the first section's format, so the document must have at least one section.
QStringList PrintChecks::cutOff(const PdfDocument& document, QList<PdfPlacedText>* placed) {
    QList<PdfPlacedText> runs;
    document.toPdf(&runs);
    const PdfPageFormat& format = document.sections().first().format();
    // The room starts at the left and top margins and spans the content size, e.g. margins 36 and
    // 48 with content 523 by 746 give a room from (36, 48) to (559, 794).
    const QRectF page(format.margins().left(), format.margins().top(), format.contentWidth(),
                      format.contentHeight());
    QStringList problems;
    for (const PdfPlacedText& run : runs) {
        // A run without a clip is tested only against the page; one painted under a clip must fit
        // both.
        if (!inside(run.box, page) || (run.clip && !inside(run.box, *run.clip))) {
            problems.append(QStringLiteral("page %1: %2").arg(run.page).arg(run.text));
        }
    }
    if (placed) {
        *placed = runs;
    }
    return problems;
}

::testing::AssertionResult PrintChecks::inOrder(const QString& text, const QStringList& expected) {
    // The search resumes just past each match, so parts must appear in order and may not overlap:
    // in "abc", expecting "ab" then "b" fails, since "b" is sought from index 2.
    qsizetype from = 0;
    for (const QString& part : expected) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0) {
            // The message shows up to 300 characters of the text from where the search resumed.
            return ::testing::AssertionFailure()
                   << "\"" << part.toStdString() << "\" not found after: \""
                   << text.mid(from, 300).toStdString() << "\"";
        }
        from = at + part.size();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PrintChecks::printsWholeOverPages(const PdfDocument& document,
                                                             int noteWords,
                                                             const QStringList& expected,
                                                             QByteArray& pdf) {
    // Checked before any bytes are written, so a cut-off run fails without calling the external
    // tools.
    const QStringList cut = cutOff(document);
    if (!cut.isEmpty()) {
        return ::testing::AssertionFailure() << "cut off: " << cut.join(", ").toStdString();
    }
    pdf = document.toPdf();
    if (PdfTools::pageCount(pdf) < 2) {
        return ::testing::AssertionFailure() << "one page only";
    }
    const QString text = PdfTools::rawText(pdf);
    // The message names the first missing word as "w" followed by the number missingWords gives
    // it.
    const QList<int> missing = missingWords(text, noteWords);
    if (!missing.isEmpty()) {
        return ::testing::AssertionFailure()
               << missing.size() << " words of the note missing, the first w" << missing.first();
    }
    return inOrder(text, expected);
}

::testing::AssertionResult PrintChecks::numberedPages(const QByteArray& pdf) {
    const int pages = PdfTools::pageCount(pdf);
    for (int page = 1; page <= pages; ++page) {
        // The trailing space is part of the match, so "Page 1 of 12" cannot pass for "Page 1 of
        // 1". A PDF whose page count reads as 0 skips the loop and succeeds.
        const QString footer = QStringLiteral("Page %1 of %2 ").arg(page).arg(pages);
        if (!PdfTools::rawText(pdf, page).startsWith(footer)) {
            return ::testing::AssertionFailure()
                   << "page " << page << " does not open with \"" << footer.toStdString() << "\"";
        }
    }
    return ::testing::AssertionSuccess();
}

QList<PdfPlacedText> PrintChecks::runs(const QList<PdfPlacedText>& placed, const QString& text,
                                       int page) {
    QList<PdfPlacedText> found;
    for (const PdfPlacedText& run : placed) {
        // A `page` of 0 matches runs on any page, and the text must be equal, not merely
        // contained.
        if (run.text == text && (page == 0 || run.page == page)) {
            found.append(run);
        }
    }
    return found;
}

}  // namespace nivora::testing
