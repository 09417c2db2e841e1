#pragma once

#include "core/printing/pdf_document.h"
#include "core/printing/pdf_page_format.h"
#include "core/settings/school_profile.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace nivora {

struct ReportTable;

// A report as a PDF: the school's letterhead on the first page and the report's title at the
// top of every other, "Page n of m" at the foot of each, the bands of a grouped report with
// their row counts, rows tinted by their tone, and the totals in a row of their own. It prints
// the table's texts as they are. Made for one export, with the profile and logo read just
// before.
//
// No word is broken inside a cell, and no amount or count is split over two lines: each column
// is at least as wide as its widest word (its widest amount, for amounts), and the columns
// share the rest of the width by their weights. A report whose columns do not fit the paper
// upright is laid out on it turned sideways, and one that does not fit that either is set in
// smaller type, down to 6.5 pt; only a report too wide even then breaks its longest words,
// those of typed text first, while amounts, dates and numbers keep the width they need whole.
class PdfExportService {
public:
    // How the report is laid out on one paper: the page (upright or sideways, with the
    // report's margins), the table's body type in points, and each column's width.
    struct Layout {
        PdfPageFormat page;
        qreal bodySize = 8.5;
        QList<qreal> widths;
    };

    // `logoBytes` is the logo file's content, or nothing when the school has none.
    PdfExportService(SchoolProfile profile, std::optional<QByteArray> logoBytes);

    // On A4, or on the paper given (its size; the report keeps its own margins). Throws
    // PdfException when the logo is no readable picture or the PDF cannot be written.
    QByteArray build(const ReportTable& table) const;
    QByteArray build(const ReportTable& table, const PdfPageFormat& paper) const;
    // As laid out already, so that a caller who needs the layout measures the table once.
    QByteArray build(const ReportTable& table, const Layout& layout) const;
    // The document build() writes.
    PdfDocument document(const ReportTable& table, const PdfPageFormat& paper) const;
    PdfDocument document(const ReportTable& table, const Layout& layout) const;

    // The layout of the table on the paper. Paper given sideways stays sideways.
    static Layout layoutFor(const ReportTable& table, const PdfPageFormat& paper);
    // Each column's share of the width: the length of its longest text, the heading and every
    // row's cell (not the totals), kept between 6 and 26 characters.
    static QList<int> columnWeights(const ReportTable& table);

private:
    SchoolProfile m_profile;
    std::optional<QByteArray> m_logo;
};

}  // namespace nivora
