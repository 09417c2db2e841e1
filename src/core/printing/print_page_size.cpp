/*
 * Maps each of the three paper sizes to the label the office sees, the text stored in the setting
 * and a portrait page format, and maps back from stored text or from any page format. values()
 * fixes the order a4, a5, letter, which decides which size fromDb and fromPdfFormat find first and
 * the order of the preview's choices.
 */
#include "core/printing/print_page_size.h"

#include <algorithm>
#include <cmath>

namespace nivora {

namespace {

// Points either way that each side of a page may differ from a size's side and still match it, so
// a format slightly off the exact millimetre size is still recognised.
constexpr qreal matchTolerance = 3.0;

}  // namespace

QString PrintPageSize::label() const {
    switch (m_value) {
    case Value::a4:
        return QStringLiteral("A4 (full page)");
    case Value::a5:
        return QStringLiteral("A5 (half of A4)");
    case Value::letter:
        return QStringLiteral("US Letter");
    }
    // Reached only if m_value holds no listed enumerator; each listed one returns above.
    return QString();
}

QString PrintPageSize::dbValue() const {
    switch (m_value) {
    case Value::a4:
        return QStringLiteral("a4");
    case Value::a5:
        return QStringLiteral("a5");
    case Value::letter:
        return QStringLiteral("letter");
    }
    return QString();
}

PdfPageFormat PrintPageSize::pageFormat() const {
    const qreal mm = PdfPageFormat::pointsPerMillimetre;
    const QMarginsF twoCentimetres(
        2 * PdfPageFormat::pointsPerCentimetre, 2 * PdfPageFormat::pointsPerCentimetre,
        2 * PdfPageFormat::pointsPerCentimetre, 2 * PdfPageFormat::pointsPerCentimetre);
    switch (m_value) {
    case Value::a4:
        return PdfPageFormat(210 * mm, 297 * mm, twoCentimetres);
    case Value::a5:
        return PdfPageFormat(148 * mm, 210 * mm, twoCentimetres);
    case Value::letter:
        // Documents set their own margins; a page that keeps these gets the same 2 cm as on
        // A4 and A5.
        return PdfPageFormat(8.5 * PdfPageFormat::pointsPerInch, 11 * PdfPageFormat::pointsPerInch,
                             twoCentimetres);
    }
    // Same A4 page as above, for a value outside the enum.
    return PdfPageFormat(210 * mm, 297 * mm, twoCentimetres);
}

QList<PrintPageSize> PrintPageSize::values() {
    return {a4, a5, letter};
}

PrintPageSize PrintPageSize::fromDb(const QString& text) {
    for (const PrintPageSize size : values()) {
        if (size.dbValue() == text) {
            return size;
        }
    }
    // The comparison is exact, so unknown, blank or differently cased text such as "A5" all read
    // as A4.
    return a4;
}

PrintPageSize PrintPageSize::fromPdfFormat(const PdfPageFormat& format, PrintPageSize fallback) {
    // Sorting the sides makes the turn of the page irrelevant: a format 842 wide and 595 high is
    // compared as shorter 595 and longer 842 against each size's portrait width and height.
    const qreal shorter = std::min(format.width(), format.height());
    const qreal longer = std::max(format.width(), format.height());
    for (const PrintPageSize size : values()) {
        const PdfPageFormat paper = size.pageFormat();
        if (std::abs(paper.width() - shorter) <= matchTolerance &&
            std::abs(paper.height() - longer) <= matchTolerance) {
            return size;
        }
    }
    return fallback;
}

QList<std::pair<QString, PdfPageFormat>> PrintPageSize::pageFormatChoices() {
    QList<std::pair<QString, PdfPageFormat>> choices;
    for (const PrintPageSize size : values()) {
        choices.append({size.label(), size.pageFormat()});
    }
    return choices;
}

}  // namespace nivora
