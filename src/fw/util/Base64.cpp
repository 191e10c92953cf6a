/*
 * Converts bytes to Base64 text and back through two tables, the reverse one derived from the
 * alphabet at compile time. The caller supplies the buffers for encode and decode, with room for
 * the closing zero both write; encode counts that zero in its result and decode does not. Decoding
 * has no error result: it ends at the first character outside the alphabet, so '=', a line break
 * and the terminator all stop it alike.
 */
#include "dravel/fw/util/Base64.h"

#include <array>

namespace dravel::fw::Base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kNotInAlphabet = 0xFF;

constexpr std::array<std::uint8_t, 256> kReverse = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(kNotInAlphabet);
    for (std::uint8_t value = 0; value < 64; ++value) table[static_cast<unsigned char>(kAlphabet[value])] = value;
    return table;
}();

std::uint8_t sextet(const char* text, std::size_t index)
{
    return kReverse[static_cast<unsigned char>(text[index])];
}

} // namespace

std::size_t encode(char* out, const void* data, std::size_t length)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    char* cursor = out;
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const std::uint32_t group = std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        *cursor++ = kAlphabet[group >> 18 & 0x3F];
        *cursor++ = kAlphabet[group >> 12 & 0x3F];
        *cursor++ = kAlphabet[group >> 6 & 0x3F];
        *cursor++ = kAlphabet[group & 0x3F];
    }
    const std::size_t remaining = length - i;
    if (remaining > 0) {
        // Missing bytes count as zero bits. The single byte 0x4D gives the group 0x4D0000, whose
        // first two sextets are 19 and 16, so the text is "TQ==".
        const std::uint32_t group =
            std::uint32_t(bytes[i]) << 16 | (remaining == 2 ? std::uint32_t(bytes[i + 1]) << 8 : 0);
        *cursor++ = kAlphabet[group >> 18 & 0x3F];
        *cursor++ = kAlphabet[group >> 12 & 0x3F];
        *cursor++ = remaining == 2 ? kAlphabet[group >> 6 & 0x3F] : '=';
        *cursor++ = '=';
    }
    *cursor = '\0';
    return std::size_t(cursor - out) + 1;
}

std::string encodeToString(const void* data, std::size_t length)
{
    std::string text(encodedSize(length), '\0');
    encode(text.data(), data, length);
    return text;
}

std::size_t decode(std::uint8_t* out, const char* text)
{
    std::size_t characters = 0;
    while (sextet(text, characters) != kNotInAlphabet) ++characters;

    std::uint8_t* cursor = out;
    std::size_t i = 0;
    // Strictly more than 4, so a full last group is left for the code below: 8 characters run this
    // loop once and leave 4.
    for (; characters - i > 4; i += 4) {
        const std::uint32_t group = std::uint32_t(sextet(text, i)) << 18 | std::uint32_t(sextet(text, i + 1)) << 12 |
                                    std::uint32_t(sextet(text, i + 2)) << 6 | sextet(text, i + 3);
        *cursor++ = std::uint8_t(group >> 16);
        *cursor++ = std::uint8_t(group >> 8);
        *cursor++ = std::uint8_t(group);
    }
    // The last group of 1 to 4 characters gives one byte fewer than its size.
    const std::size_t last = characters - i;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < last; ++k) group |= std::uint32_t(sextet(text, i + k)) << (18 - 6 * k);
    // "TQ" gives the group 0x4D0000 and one byte, 0x4D; a lone character gives none. Writing k + 1
    // < last rather than k < last - 1 keeps empty text from wrapping the unsigned count.
    for (std::size_t k = 0; k + 1 < last; ++k) *cursor++ = std::uint8_t(group >> (16 - 8 * k));
    *cursor = 0;
    return std::size_t(cursor - out);
}

} // namespace dravel::fw::Base64
