#pragma once

#include <QString>

namespace nivora {

// A null QString is bound as SQL NULL; a text column that must hold text ("NOT NULL", such as
// a school's name or a session's wing) gets the empty text instead.
inline QString storedText(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

}  // namespace nivora
