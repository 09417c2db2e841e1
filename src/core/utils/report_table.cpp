/*
 * Answers questions about a report's rows: a cell by index, the bands of consecutive equal group
 * keys, a row's tone, and the export file's stem.
 */
#include "core/utils/report_table.h"

#include "core/fmt.h"

namespace nivora {

QString ReportTable::cell(const QStringList& row, int column) {
    // Negative indexes and indexes past a short row both give the empty text.
    return column >= 0 && column < row.size() ? row.at(column) : QString();
}

QList<ReportGroup> ReportTable::groups() const {
    if (!groupColumn) {
        return {ReportGroup{QString(), rows}};
    }
    QList<ReportGroup> bands;
    for (const QStringList& row : rows) {
        const QString key = cell(row, *groupColumn);
        // Only the last band is compared, so keys "A", "B", "A" make three bands, not two.
        if (bands.isEmpty() || bands.constLast().label != key) {
            bands.append(ReportGroup{key, {}});
        }
        bands.last().rows.append(row);
    }
    return bands;
}

RowTone ReportTable::toneOf(const QStringList& row) const {
    if (!toneColumn || *toneColumn < 0 || *toneColumn >= row.size()) {
        return RowTone::plain;
    }
    return rowTone(row.at(*toneColumn));
}

QString ReportTable::fileStem(const QDate& day) const {
    QString stem;
    bool inRun = false;
    // Title "Fee Dues (Class 5)" gives "Fee-Dues-Class-5-", since " (" is one run and ")" another;
    // the date is then added after a further "-".
    for (const QChar character : title) {
        const char16_t code = character.unicode();
        const bool plain = (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z') ||
                           (code >= u'0' && code <= u'9');
        if (plain) {
            stem.append(character);
            inRun = false;
        } else if (!inRun) {
            stem.append(QLatin1Char('-'));
            inRun = true;
        }
    }
    return stem + QLatin1Char('-') + Fmt::iso(day);
}

}  // namespace nivora
