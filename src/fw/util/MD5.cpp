#include "dravel/fw/util/MD5.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace dravel::fw {
namespace {

constexpr std::uint32_t rotateLeft(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return (x & y) | (~x & z);
}
constexpr std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return (x & z) | (y & ~z);
}
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return x ^ y ^ z;
}
constexpr std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return y ^ (x | ~z);
}

// Per-step additive constants: floor(abs(sin(i + 1)) * 2^32).
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

std::uint32_t readLittleEndian(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void writeLittleEndian(std::uint32_t value, std::uint8_t* p)
{
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(value >> (8 * i));
}

// Adds bytes of any size; update() itself takes the 32-bit length of its
// callers, so larger buffers are fed in slices.
void addBytes(MD5& context, const std::uint8_t* input, std::uint32_t length)
{
    std::uint32_t index = (context.count[0] >> 3) & 0x3F;
    const std::uint32_t bitsLow = length << 3;
    context.count[0] += bitsLow;
    if (context.count[0] < bitsLow) ++context.count[1];
    context.count[1] += length >> 29;

    const std::uint32_t room = 64 - index;
    std::uint32_t consumed = 0;
    if (length >= room) {
        std::memcpy(context.buffer + index, input, room);
        MD5::transform(context, context.buffer);
        for (consumed = room; consumed + 63 < length; consumed += 64) MD5::transform(context, input + consumed);
        index = 0;
    }
    std::memcpy(context.buffer + index, input + consumed, length - consumed);
}

} // namespace

void MD5::transform(MD5& context, const std::uint8_t block[64])
{
    std::uint32_t words[16];
    for (int i = 0; i < 16; ++i) words[i] = readLittleEndian(block + 4 * i);

    std::uint32_t a = context.state[0], b = context.state[1], c = context.state[2], d = context.state[3];
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        std::uint32_t mixed;
        int wordIndex;
        switch (round) {
        case 0:
            mixed = F(b, c, d);
            wordIndex = step;
            break;
        case 1:
            mixed = G(b, c, d);
            wordIndex = (5 * step + 1) % 16;
            break;
        case 2:
            mixed = H(b, c, d);
            wordIndex = (3 * step + 5) % 16;
            break;
        default:
            mixed = I(b, c, d);
            wordIndex = (7 * step) % 16;
            break;
        }
        const std::uint32_t rotated = rotateLeft(a + mixed + words[wordIndex] + kSine[step], kShift[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    context.state[0] += a;
    context.state[1] += b;
    context.state[2] += c;
    context.state[3] += d;
}

void MD5::update(MD5& context, const void* data, std::int32_t length)
{
    if (length <= 0) return;
    addBytes(context, static_cast<const std::uint8_t*>(data), std::uint32_t(length));
}

void MD5::final(MD5& context, std::uint8_t out[16])
{
    std::uint8_t lengthBytes[8];
    writeLittleEndian(context.count[0], lengthBytes);
    writeLittleEndian(context.count[1], lengthBytes + 4);

    // Pad with 0x80 and zeros up to 56 mod 64, then the 64-bit bit length.
    static constexpr std::uint8_t kPadding[64] = {0x80};
    const std::uint32_t index = (context.count[0] >> 3) & 0x3F;
    const std::uint32_t padLength = index < 56 ? 56 - index : 120 - index;
    addBytes(context, kPadding, padLength);
    addBytes(context, lengthBytes, 8);

    for (int i = 0; i < 4; ++i) writeLittleEndian(context.state[i], out + 4 * i);
    context = MD5{};
}

MD5::Digest MD5::digest(const void* data, std::size_t length)
{
    MD5 context;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    constexpr std::size_t kSlice = std::numeric_limits<std::int32_t>::max();
    while (length > 0) {
        const std::size_t slice = std::min(length, kSlice);
        addBytes(context, bytes, std::uint32_t(slice));
        bytes += slice;
        length -= slice;
    }
    Digest result;
    final(context, result.data());
    return result;
}

} // namespace dravel::fw
