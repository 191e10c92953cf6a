#include "purchase/IdText.h"

namespace purchase {

namespace {

// Digits and capitals without 0, O, 1 and I, which read alike. The 4-bit
// symbols use the first 16.
constexpr char kIdAlphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
static_assert(sizeof(kIdAlphabet) - 1 == 32);

constexpr std::size_t kIdBits = 128;
constexpr std::size_t kFiveBitSymbols = 26;
constexpr std::size_t kSymbolsPerGroup = 4;

// Five bits of the id starting at `bit` (most significant bit of byte 0 is
// bit 0); bits past the id read as 0.
unsigned fiveBitsAt(std::span<const std::uint8_t, 32> record, std::size_t bit)
{
    unsigned value = 0;
    for (std::size_t i = bit; i < bit + 5; ++i) {
        const unsigned set = i < kIdBits ? (record[i / 8] >> (7 - i % 8)) & 1u : 0u;
        value = (value << 1) | set;
    }
    return value;
}

} // namespace

void encodeIdText(std::span<const std::uint8_t, 32> accountRecord, char (&out)[kIdTextBufferSize])
{
    std::size_t length = 0;
    for (std::size_t symbol = 0; symbol < kFiveBitSymbols; ++symbol) {
        out[length++] = kIdAlphabet[fiveBitsAt(accountRecord, symbol * 5)];
        if ((symbol + 1) % kSymbolsPerGroup == 0) {
            out[length++] = '-';
        }
    }
    const std::uint8_t extra = accountRecord[16];
    out[length++] = kIdAlphabet[extra >> 4];
    out[length++] = kIdAlphabet[extra & 0x0F];
    out[length] = '\0';
}

} // namespace purchase
