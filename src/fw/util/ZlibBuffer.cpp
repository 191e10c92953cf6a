// Whole-buffer inflate and deflate over zlib, with zlib's own memory routed
// through the counting allocator.
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/Zlib.h"

namespace dravel::fw::Zlib {
namespace {

constexpr int kZlibWindowBits = 15;
constexpr int kGzipWindowBits = 31;
constexpr int kCompressionLevel = 6;
constexpr int kMemoryLevel = 8;
constexpr std::size_t kCompressWorkSize = std::size_t(16) << 20;
constexpr std::size_t kCompressWorkGrowth = std::size_t(1) << 20;
// Deflate expands at most 1032:1 (a 258-byte match per 2-bit code); no valid
// stream inflates beyond this many bytes per input byte, plus a little.
constexpr std::size_t kMaxInflateRatio = 1032;
constexpr std::size_t kInflateSlack = 1024;

// zlib counts in 32-bit units; larger pieces are fed in several calls.
uInt clampToUInt(std::size_t size)
{
    return uInt(std::min<std::size_t>(size, UINT_MAX));
}

void prepareStream(z_stream& stream)
{
    stream = {};
    stream.zalloc = alloc;
    stream.zfree = release;
}

} // namespace

void decompressBuffer(const void* data, std::size_t length, std::vector<std::uint8_t>& output, std::size_t expectedSize)
{
    output.clear();
    // Short streams get a small buffer: no valid stream outgrows the ratio.
    const std::size_t ratioBound = length > (kMaxDecompressedSize - kInflateSlack) / kMaxInflateRatio
                                       ? kMaxDecompressedSize
                                       : length * kMaxInflateRatio + kInflateSlack;
    const std::size_t limit = std::min(expectedSize > 0 ? expectedSize : kMaxDecompressedSize, ratioBound);
    z_stream stream;
    prepareStream(stream);
    if (inflateInit2(&stream, kZlibWindowBits) != Z_OK) return;

    const auto* input = static_cast<const Bytef*>(data);
    std::size_t consumed = 0;
    std::size_t produced = 0;
    output.resize(std::min(kDecompressStep, limit));
    bool ok = false;
    for (;;) {
        stream.next_in = const_cast<Bytef*>(input + consumed);
        stream.avail_in = clampToUInt(length - consumed);
        stream.next_out = output.data() + produced;
        stream.avail_out = clampToUInt(output.size() - produced);
        const uInt inBefore = stream.avail_in;
        const uInt outBefore = stream.avail_out;
        const int flush = consumed == length ? Z_FINISH : Z_NO_FLUSH;
        const int result = inflate(&stream, flush);
        consumed += inBefore - stream.avail_in;
        produced += outBefore - stream.avail_out;

        if (result == Z_STREAM_END) {
            ok = true;
            break;
        }
        if (result == Z_OK) {
            debugPrint("zlib decode %d/%d\n", int(produced), int(output.size()));
            continue;
        }
        // Z_BUF_ERROR with room left in the output means the input ended
        // before the stream did: more output would not help.
        if (result != Z_BUF_ERROR || produced < output.size() || output.size() >= limit) break;
        debugPrint("zlib buffer extended %d byte\n", int(output.size()));
        output.resize(std::min(output.size() + kDecompressStep, limit));
    }
    inflateEnd(&stream);
    if (!ok) {
        output.clear();
        output.shrink_to_fit();
        return;
    }
    output.resize(produced);
    output.shrink_to_fit();
}

std::vector<std::uint8_t> compressBuffer(const void* data, std::size_t length, int format)
{
    std::vector<std::uint8_t> result;
    if (format != 0 && format != 1) return result;
    z_stream stream;
    prepareStream(stream);
    const int windowBits = format == 1 ? kGzipWindowBits : kZlibWindowBits;
    if (deflateInit2(&stream, kCompressionLevel, Z_DEFLATED, windowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return result;

    const auto* input = static_cast<const Bytef*>(data);
    std::size_t consumed = 0;
    // Every byte of the work buffer is written by deflate before it is read,
    // so it is left uninitialised.
    std::size_t workSize = kCompressWorkSize;
    auto work = std::make_unique_for_overwrite<std::uint8_t[]>(workSize);
    for (;;) {
        stream.next_in = const_cast<Bytef*>(input + consumed);
        stream.avail_in = clampToUInt(length - consumed);
        stream.next_out = work.get();
        stream.avail_out = clampToUInt(workSize);
        const uInt inBefore = stream.avail_in;
        const bool lastPiece = std::size_t(inBefore) == length - consumed;
        const int status = deflate(&stream, lastPiece ? Z_FINISH : Z_NO_FLUSH);
        consumed += inBefore - stream.avail_in;
        const std::size_t produced = workSize - stream.avail_out;

        if (status == Z_OK || status == Z_STREAM_END) {
            result.insert(result.end(), work.get(), work.get() + produced);
            if (status == Z_STREAM_END) {
                if (deflateEnd(&stream) != Z_OK) result.clear();
                return result;
            }
            continue;
        }
        if (status == Z_BUF_ERROR) {
            workSize += kCompressWorkGrowth;
            work = std::make_unique_for_overwrite<std::uint8_t[]>(workSize);
            continue;
        }
        break;
    }
    deflateEnd(&stream);
    result.clear();
    return result;
}

} // namespace dravel::fw::Zlib
