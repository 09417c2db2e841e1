/*
 * Turns a PIN into its stored text and checks a typed PIN against one. make() derives a key from
 * the PIN and a salt and joins a fixed tag, the salt and the key with dollar signs; matches()
 * splits stored text, decodes the salt and key, derives again from the typed PIN with that salt,
 * and compares the two keys.
 */
#include "core/security/pin_hash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <array>

namespace nivora {

QString PinHash::make(const QString& pin) {
    return make(pin, newSalt());
}

QString PinHash::make(const QString& pin, const QByteArray& salt) {
    return QStringLiteral("pbkdf2-sha256$") + QString::fromLatin1(salt.toBase64()) +
           QLatin1Char('$') + QString::fromLatin1(deriveKey(pin, salt).toBase64());
}

bool PinHash::matches(const QString& pin, const QString& stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    // Only the number of parts is checked; the first part is never read.
    if (parts.size() != 3) {
        return false;
    }
    // Bad Base64 in either part fails the decode outright instead of yielding partial bytes, and
    // such text matches no PIN.
    const auto options = QByteArray::AbortOnBase64DecodingErrors;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(1).toLatin1(), options);
    const auto key = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), options);
    if (!salt || !key) {
        return false;
    }
    const QByteArray derived = deriveKey(pin, salt.decoded);
    // A stored key of another length never matches, and the byte loop below then stays within both
    // arrays.
    if (derived.size() != key.decoded.size()) {
        return false;
    }
    // Every byte is looked at whatever the earlier ones held, so the time taken says nothing
    // about how much of a guess was right.
    unsigned char difference = 0;
    for (qsizetype index = 0; index < derived.size(); ++index) {
        difference |= static_cast<unsigned char>(derived.at(index) ^ key.decoded.at(index));
    }
    return difference == 0;
}

QByteArray PinHash::newSalt() {
    // Four 32-bit words fill the 16 salt bytes; fillRange writes whole words, so the byte copy
    // below relies on saltLength being a multiple of four.
    std::array<quint32, saltLength / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()), saltLength);
}

QByteArray PinHash::deriveKey(const QString& pin, const QByteArray& salt) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, pin.toUtf8(), salt,
                                              iterations, keyLength);
}

}  // namespace nivora
