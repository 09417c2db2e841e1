#include "core/utils/safe_file_name.h"

#include <QRegularExpression>

namespace nivora {

namespace {

// Well under the 255 characters most file systems take, leaving room for the extension and
// for a "-2" the desktop's save dialog may add.
constexpr qsizetype maximumStemLength = 120;

bool forbidden(QChar character) {
    return character.unicode() < 0x20 || character.unicode() == 0x7f ||
           QStringView(u"<>:\"/\\|?*").contains(character);
}

bool reservedDeviceName(const QString& stem) {
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // "NUL.tar" names the device too: only the part before the first dot counts.
    return device.match(stem.section(QLatin1Char('.'), 0, 0).trimmed()).hasMatch();
}

QString trimmedOfSpacesAndDots(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto trimmable = [](QChar character) {
        return character == QLatin1Char('.') || character.isSpace();
    };
    while (start < end && trimmable(text.at(start))) {
        ++start;
    }
    while (end > start && trimmable(text.at(end - 1))) {
        --end;
    }
    return text.mid(start, end - start);
}

}  // namespace

QString SafeFileName::from(const QString& stem, const QString& extension) {
    QString safe;
    safe.reserve(stem.size());
    for (const QChar character : stem) {
        safe.append(forbidden(character) ? QLatin1Char('-') : character);
    }
    safe = trimmedOfSpacesAndDots(safe).left(maximumStemLength);
    safe = trimmedOfSpacesAndDots(safe);
    if (safe.isEmpty()) {
        safe = QStringLiteral("document");
    }
    if (reservedDeviceName(safe)) {
        safe.prepend(QLatin1Char('_'));
    }
    return safe + extension;
}

}  // namespace nivora
