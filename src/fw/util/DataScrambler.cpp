#include "dravel/fw/util/DataScrambler.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "dravel/fw/util/MD5.h"
#include "dravel/fw/util/Zlib.h"

namespace dravel::fw::DataScrambler {
namespace {

MD5::Digest keyDigest(const char* keyText)
{
    return MD5::digest(keyText, std::strlen(keyText));
}

} // namespace

void scramble(const char* keyText, void* buffer, std::size_t length)
{
    const MD5::Digest d = keyDigest(keyText);
    auto* b = static_cast<std::uint8_t*>(buffer);
    for (std::size_t i = 0; i < length; ++i) b[i] ^= std::uint8_t(d[i % 16] ^ (i & 0xFF));
    // Chain: each byte becomes the XOR of all step-one bytes up to it.
    for (std::size_t i = 1; i < length; ++i) b[i] ^= b[i - 1];
}

void unscramble(const char* keyText, void* buffer, std::size_t length)
{
    const MD5::Digest d = keyDigest(keyText);
    auto* s = static_cast<std::uint8_t*>(buffer);
    // Backwards, so each step still sees the scrambled previous byte.
    for (std::size_t i = length; i-- > 1;) s[i] ^= std::uint8_t(s[i - 1] ^ (i & 0xFF));
    for (std::size_t i = 0; i < length; ++i) s[i] ^= d[i % 16];
}

std::int32_t unscrambleAndInflate(const char* keyText, void* buffer, std::size_t length, void* output,
                                  std::size_t capacity)
{
    unscramble(keyText, buffer, length);

    z_stream stream{};
    stream.zalloc = Zlib::alloc;
    stream.zfree = Zlib::release;
    if (inflateInit2(&stream, 15) != Z_OK) return kInflateSetupFailed;

    // One call over everything; sizes beyond zlib's counters show up as input
    // left over or as output too small.
    const std::size_t outputLimit = std::min<std::size_t>(capacity, std::numeric_limits<std::int32_t>::max());
    stream.next_in = static_cast<Bytef*>(buffer);
    stream.avail_in = uInt(std::min<std::size_t>(length, std::numeric_limits<uInt>::max()));
    stream.next_out = static_cast<Bytef*>(output);
    stream.avail_out = uInt(outputLimit);
    const int status = inflate(&stream, Z_FINISH);
    const bool inputLeft = stream.total_in != length;
    const std::size_t produced = outputLimit - stream.avail_out;

    // The state is released on every path so a failed inflate leaks nothing.
    const int endStatus = inflateEnd(&stream);
    if (status != Z_STREAM_END) return kInflateIncomplete;
    if (inputLeft) return kInflateInputLeft;
    if (endStatus != Z_OK) return kInflateEndFailed;
    return std::int32_t(produced);
}

} // namespace dravel::fw::DataScrambler
