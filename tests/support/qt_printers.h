/*
 * GoogleTest looks up these PrintTo overloads when formatting failure messages, so Qt strings,
 * dates and times print readably instead of as raw bytes.
 */
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <ostream>

// Readable failure messages for Qt values in GoogleTest assertions.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QDate& day, std::ostream* out) {
    *out << day.toString(Qt::ISODate).toStdString();
}

// Milliseconds are kept, so two moments that differ within one second still print differently.
inline void PrintTo(const QDateTime& moment, std::ostream* out) {
    *out << moment.toString(Qt::ISODateWithMs).toStdString();
}
