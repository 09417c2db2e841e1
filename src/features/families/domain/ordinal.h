#pragma once

#include <QString>

namespace nivora {

// "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "101st", "111th".
QString ordinal(qint64 number);

}  // namespace nivora
