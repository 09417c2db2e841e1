/*
 * Compresses bytes into one raw deflate stream by cutting them into 1 MiB pieces that several
 * threads deflate independently. compress hands out pieces through an atomic counter shared by the
 * calling thread and its helpers. Each piece records its deflated bytes, its CRC-32 and whether it
 * failed. Once the helpers are joined, the pieces are checked, joined in order, and their CRCs
 * merged with crc32_combine into the CRC of the whole input.
 */
#include "core/database/parallel_deflate.h"

#include "core/utils/app_exception.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace nivora {

namespace {

// Large enough that the dictionary lost at each cut costs almost nothing, small enough that
// every core gets many pieces.
constexpr qsizetype kPieceBytes = 1024 * 1024;

struct Piece {
    QByteArray deflated;
    uLong crc = 0;
    bool failed = false;
};

Piece deflatePiece(const char* data, qsizetype size, bool last) {
    Piece piece;
    piece.crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data),
                      static_cast<uInt>(size));
    z_stream stream{};
    // Negative window bits: raw deflate, with no zlib header or trailer of its own.
    if (deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        piece.failed = true;
        return piece;
    }
    // A sync flush ends the piece on a byte boundary with an empty stored block; only the
    // last piece closes the stream.
    piece.deflated.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(size))) +
                          16);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = reinterpret_cast<Bytef*>(piece.deflated.data());
    stream.avail_out = static_cast<uInt>(piece.deflated.size());
    const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    // A middle piece counts as done only if zlib consumed all its input. The last piece must reach
    // Z_STREAM_END, which a single Z_FINISH call returns only when all the output fits the buffer.
    const bool done = last ? result == Z_STREAM_END : (result == Z_OK && stream.avail_in == 0);
    piece.failed = !done;
    piece.deflated.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return piece;
}

}  // namespace

ParallelDeflate::Result ParallelDeflate::compress(const QByteArray& bytes) {
    // Empty input still makes one piece, and deflatePiece finishes it as a stream holding only a
    // final block. For 2.5 MiB, (2.5M + 1M − 1) / 1M gives 3 pieces.
    const qsizetype count = std::max<qsizetype>(1, (bytes.size() + kPieceBytes - 1) / kPieceBytes);
    std::vector<Piece> pieces(static_cast<std::size_t>(count));
    std::atomic<qsizetype> nextPiece{0};
    const auto work = [&] {
        for (qsizetype index = nextPiece++; index < count; index = nextPiece++) {
            const qsizetype from = index * kPieceBytes;
            const qsizetype size = std::min(kPieceBytes, bytes.size() - from);
            pieces[static_cast<std::size_t>(index)] =
                deflatePiece(bytes.constData() + from, size, index == count - 1);
        }
    };
    // The calling thread also works, so there is one helper fewer than there are cores, and never
    // more helpers than the pieces after the first. A hardware_concurrency of 0 counts as 1. With
    // 3 pieces on 8 cores, 2 helpers start.
    const auto helpers = std::min<qsizetype>(
        count - 1, std::max(1U, std::thread::hardware_concurrency()) - 1);
    std::vector<std::jthread> threads;
    threads.reserve(static_cast<std::size_t>(helpers));
    for (qsizetype helper = 0; helper < helpers; ++helper) {
        threads.emplace_back(work);
    }
    work();
    threads.clear();  // joins every helper

    Result result;
    qsizetype total = 0;
    for (const Piece& piece : pieces) {
        if (piece.failed) {
            throw AppException(QStringLiteral("The data could not be compressed."));
        }
        total += piece.deflated.size();
    }
    result.deflated.reserve(total);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (qsizetype index = 0; index < count; ++index) {
        Piece& piece = pieces[static_cast<std::size_t>(index)];
        result.deflated.append(piece.deflated);
        piece.deflated = QByteArray();
        // crc32_combine needs each piece's uncompressed length, which is kPieceBytes for every
        // piece except a shorter last one.
        const qsizetype size = std::min(kPieceBytes, bytes.size() - index * kPieceBytes);
        crc = crc32_combine(crc, piece.crc, static_cast<z_off_t>(size));
    }
    result.crc = static_cast<std::uint32_t>(crc);
    return result;
}

}  // namespace nivora
