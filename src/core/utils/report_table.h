#pragma once

#include "core/utils/report_group.h"
#include "core/utils/row_tone.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace nivora {

// The result of every report: texts ready to show, print and save, and the hints the printers
// need. Built once by a report and never changed; the screen, the PDF and the CSV read only
// its texts and never format money or dates themselves. A row may be shorter than the
// headers: a missing cell is the empty text everywhere. Column indexes start at 0.
struct ReportTable {
    // Also the PDF's document title and the root of the export file's name.
    QString title{};
    // Period, class and filters; may be empty.
    QString subtitle{};
    // Their count is the table's column count.
    QStringList headers{};
    QList<QStringList> rows{};
    // Printed after every row; nothing when the report has no totals.
    std::optional<QStringList> total{};
    // "Current data", then the archived sessions read; empty for a report over live data only.
    QStringList sources{};
    // Columns of amounts and counts, printed at the right.
    QSet<int> numericColumns{};
    // Columns of typed text (names, references, reasons, payees): on a page too narrow for
    // every column whole they give way first, cut with an ellipsis, so that challan and GR
    // numbers, dates, stamps and amounts stay whole and in view. Print keeps them whole.
    QSet<int> freeTextColumns{};
    // The column whose text gives each row its tone.
    std::optional<int> toneColumn{};
    // The column whose runs of equal text form the bands.
    std::optional<int> groupColumn{};
    // What the report could not include (an archive that could not be read), one sentence
    // each; shown above the rows and printed under the heading.
    QStringList notes{};

    // No rows; the totals row does not count.
    bool isEmpty() const { return rows.isEmpty(); }
    // The bands: without a group column one unlabelled band of every row; with one, a band
    // for each run of consecutive rows with the same text in that column (case-sensitive),
    // so a key that comes back after another starts a band of its own.
    QList<ReportGroup> groups() const;
    // The tone of the row's cell in the tone column; plain without one or past the row's end.
    RowTone toneOf(const QStringList& row) const;

    // The row's text in the column, or "" past its end.
    static QString cell(const QStringList& row, int column);
    // The export file's name without its extension: the title with every run of characters
    // other than A-Z, a-z and 0-9 made one "-", then "-" and the day as "yyyy-MM-dd".
    QString fileStem(const QDate& day) const;

    bool operator==(const ReportTable&) const = default;
};

}  // namespace nivora
