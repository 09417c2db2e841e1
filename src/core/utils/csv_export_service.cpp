#include "core/utils/csv_export_service.h"

#include "core/utils/csv_encoder.h"
#include "core/utils/export_exception.h"
#include "core/utils/report_table.h"
#include "core/utils/whole_file.h"

#include <QDir>

namespace nivora {

QByteArray CsvExportService::build(const ReportTable& table) const {
    QList<QStringList> records;
    records.reserve(table.notes.size() + table.rows.size() + 2);
    // A file handed on without the screen must still say what it leaves out: each note on a
    // line of its own above the table, where a spreadsheet shows it first.
    for (const QString& note : table.notes) {
        records.append(QStringList{note});
    }
    records.append(table.headers);
    records.append(table.rows);
    if (table.total) {
        records.append(*table.total);
    }
    return CsvEncoder::encode(records);
}

QString CsvExportService::save(const ReportTable& table, const QString& folder,
                               const QDate& day) const {
    const QByteArray bytes = build(table);
    if (!QDir().mkpath(folder)) {
        throw ExportException(QStringLiteral("Could not save the CSV file: the folder %1 could "
                                             "not be created.")
                                  .arg(QDir::toNativeSeparators(folder)));
    }
    const QString path = QDir(folder).filePath(table.fileStem(day) + QStringLiteral(".csv"));
    if (const std::optional<QString> reason = WholeFile::write(path, bytes)) {
        throw ExportException(QStringLiteral("Could not save the CSV file %1: %2.")
                                  .arg(QDir::toNativeSeparators(path), *reason));
    }
    return QDir::toNativeSeparators(path);
}

}  // namespace nivora
