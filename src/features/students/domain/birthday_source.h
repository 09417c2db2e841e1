#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace nivora {

// A student who may have a birthday inside a window of days, as the roster and the birthday
// report read them.
struct BirthdaySource {
    qint64 id = 0;
    QString name{};
    QString fatherName{};
    QString grNo{};
    QString className{};  // "Class 5 - A"
    std::optional<QString> guardianPhone{};
    QDate dob{};
};

}  // namespace nivora
