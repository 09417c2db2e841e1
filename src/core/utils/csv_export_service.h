#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace nivora {

struct ReportTable;

// A report as a CSV file: the notes of what it could not include, one a line, then the
// headers, every row, and the totals row when there is one, written by CsvEncoder from the
// table's texts alone.
class CsvExportService {
public:
    QByteArray build(const ReportTable& table) const;

    // Writes build(table) into `folder` (made when missing) as the table's file stem for `day`
    // with ".csv", replacing a file of that name only once the new one is complete; returns
    // the file's full path. Throws ExportException when the folder or the file cannot be
    // written.
    QString save(const ReportTable& table, const QString& folder, const QDate& day) const;
};

}  // namespace nivora
