#pragma once

#include "core/settings/school_profile.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace nivora {

struct ReportTable;

// A report as a PDF on A4: the school's letterhead on the first page and the report's title at
// the top of every other, "Page n of m" at the foot of each, the bands of a grouped report
// with their row counts, rows tinted by their tone, and the totals in a row of their own. It
// prints the table's texts as they are. Made for one export, with the profile and logo read
// just before.
class PdfExportService {
public:
    // `logoBytes` is the logo file's content, or nothing when the school has none.
    PdfExportService(SchoolProfile profile, std::optional<QByteArray> logoBytes);

    // Throws PdfException when the logo is no readable picture or the PDF cannot be written.
    QByteArray build(const ReportTable& table) const;

    // Each column's share of the width: the length of its longest text, the heading and every
    // row's cell (not the totals), kept between 6 and 26 characters.
    static QList<int> columnWeights(const ReportTable& table);

private:
    SchoolProfile m_profile;
    std::optional<QByteArray> m_logo;
};

}  // namespace nivora
