/*
 * Maps the two discount kinds to their stored text and labels; an unknown stored kind throws
 * rather than falling back to a default.
 */
#include "features/fees/domain/concession_kind.h"

#include "core/format_exception.h"
#include "features/fees/domain/value_texts.h"

namespace nivora {

namespace {

constexpr std::array<ValueTexts, 2> texts = {{
    {"percent", "Percentage"},
    {"fixed", "Fixed amount"},
}};

}  // namespace

ConcessionKind ConcessionKind::fromDb(const QString& text) {
    if (const auto kind = valueStoredAs<Value>(texts, text)) {
        return *kind;
    }
    // The message quotes the text that was read, so the damaged row can be found.
    throw FormatException(QStringLiteral("A stored discount has the kind \"") + text +
                          QStringLiteral("\", which is neither a percentage nor a fixed amount."));
}

QString ConcessionKind::dbValue() const {
    return storedTextOf(texts, m_value);
}

QString ConcessionKind::label() const {
    return labelOf(texts, m_value);
}

}  // namespace nivora
