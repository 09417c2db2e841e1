#pragma once

// Lets GoogleTest print Qt values in failure messages; included in every test program.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& value, std::ostream* out) {
    *out << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QStringList& value, std::ostream* out) {
    *out << '[';
    for (qsizetype index = 0; index < value.size(); ++index) {
        *out << (index > 0 ? ", " : "") << '"' << value.at(index).toStdString() << '"';
    }
    *out << ']';
}

inline void PrintTo(const QByteArray& value, std::ostream* out) {
    *out << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QDate& value, std::ostream* out) {
    *out << value.toString(Qt::ISODate).toStdString();
}

inline void PrintTo(const QDateTime& value, std::ostream* out) {
    *out << value.toString(Qt::ISODateWithMs).toStdString();
}
