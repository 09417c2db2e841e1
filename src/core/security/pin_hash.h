#pragma once

#include <QByteArray>
#include <QString>

namespace nivora {

// The stored form of a PIN: "pbkdf2-sha256$" + salt + "$" + key, both in standard Base64.
// The key is PBKDF2 with HMAC-SHA256 over the PIN's UTF-8 bytes, 20,000 iterations, 32
// bytes; the salt is 16 bytes from the system's secure random source, new for every PIN.
class PinHash {
public:
    static constexpr int iterations = 20000;
    static constexpr int saltLength = 16;
    static constexpr int keyLength = 32;

    PinHash() = delete;

    // The stored form of `pin` with a new random salt.
    static QString make(const QString& pin);
    // The stored form of `pin` with the given salt.
    static QString make(const QString& pin, const QByteArray& salt);

    // True when `pin` is the PIN behind `stored`. A text not in the three-part form matches no
    // PIN. The keys are compared in constant time.
    static bool matches(const QString& pin, const QString& stored);

    static QByteArray newSalt();
    static QByteArray deriveKey(const QString& pin, const QByteArray& salt);
};

}  // namespace nivora
