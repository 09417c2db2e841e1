#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace nivora {

// The program's CSV text, as a spreadsheet opens it: UTF-8 with a byte-order mark, fields
// separated by "," and records by CR LF, with no line break after the last record. A field is
// written as it is unless it holds a comma, a double quote, a CR or an LF, or begins or ends
// with a space: then it stands between double quotes with each quote inside doubled. An empty
// field is written as nothing. Each record keeps its own number of fields.
class CsvEncoder {
public:
    static QByteArray encode(const QList<QStringList>& records);
    static QString field(const QString& text);
};

}  // namespace nivora
