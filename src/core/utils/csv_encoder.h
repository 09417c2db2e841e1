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
//
// Every CSV the program writes goes through here, because a spreadsheet runs a cell that
// begins with "=", "+", "-", "@", a tab or a carriage return as a formula, and names, payees
// and references are typed by whoever sits at the desk. Such a field gets a leading
// apostrophe, which spreadsheets read as "this is text"; so does one whose sign stands after
// spaces, which a spreadsheet that trims what it imports would run just the same. The
// program's own figures are left as they are: an amount, count or rate as Money and the
// reports write it (an optional "-", an optional "Rs. ", digits with thousands commas,
// optional decimals, then "/-" or "%" or nothing), and a dash on its own (a report's "none").
// Those hold no letters, references or operators a spreadsheet could run, whoever typed them,
// so telling them by their shape is safe; dates and stamps begin with a digit and never need
// it.
class CsvEncoder {
public:
    static QByteArray encode(const QList<QStringList>& records);
    static QString field(const QString& text);
};

}  // namespace nivora
