#pragma once

#include <QByteArray>

#include <cstdint>

namespace nivora {

// Raw deflate (as a ZIP entry holds it) made on every core at once. The bytes are cut into
// pieces that are deflated side by side, each ending on a byte boundary, and laid end to end:
// one valid deflate stream that any unzip reads, a little larger than a single pass.
class ParallelDeflate {
public:
    struct Result {
        QByteArray deflated;
        std::uint32_t crc = 0;  // CRC-32 of the bytes before deflating
    };

    // Deflated at zlib's fastest level. Throws AppException when zlib fails.
    static Result compress(const QByteArray& bytes);
};

}  // namespace nivora
