/*
 * Formats the guardian phone, or a dash when it is absent or only whitespace.
 */
#include "features/alerts/domain/alert_texts.h"

#include "core/fmt.h"

namespace nivora {

QString AlertTexts::phone(const std::optional<QString>& phone) {
    if (!phone || phone->trimmed().isEmpty()) {
        return QStringLiteral("—");
    }
    return Fmt::phone(*phone);
}

}  // namespace nivora
