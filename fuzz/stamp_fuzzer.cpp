// Stored moments and dates: Fmt::parseStamp and Fmt::parseIso read texts from the database,
// which a restored backup brings in from outside.
#include "core/fmt.h"
#include "core/format_exception.h"
#include "core/validate.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

using nivora::Fmt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const std::optional<QDateTime> moment = Fmt::parseStamp(text);
        // A text is read as a real moment or refused; never an invalid moment.
        if (!moment || !moment->isValid()) {
            std::abort();
        }
        // What the program stores reads back as itself (stamps hold four-digit years).
        const int year = moment->date().year();
        if (year >= 1 && year <= 9999) {
            const QString stored = Fmt::stamp(*moment);
            if (Fmt::stamp(*Fmt::parseStamp(stored)) != stored) {
                std::abort();
            }
        }
        static_cast<void>(Fmt::entered(text));
    } catch (const nivora::FormatException&) {
    }
    try {
        const std::optional<QDate> day = Fmt::parseIso(text);
        if (!day || !day->isValid() || Fmt::parseIso(Fmt::iso(*day)) != day) {
            std::abort();
        }
    } catch (const nivora::FormatException&) {
    }
    static_cast<void>(Fmt::cnic(text));
    static_cast<void>(Fmt::phone(text));
    static_cast<void>(nivora::Validate::cnic(text));
    static_cast<void>(nivora::Validate::phone(text));
    return 0;
}
