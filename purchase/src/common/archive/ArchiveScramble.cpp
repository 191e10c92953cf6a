// Archive stream scrambling.
#include "purchase/ArchiveScramble.h"

#include "purchase/CipherConstants.h"

namespace purchase {

namespace {
// With a table of 8 entries the mask would be 7, so position 11 reads entry 3; only a power of two
// wraps correctly this way.
constexpr std::uint32_t kTableMask = constants::kArchiveScrambleTableSize - 1;
static_assert((constants::kArchiveScrambleTableSize & kTableMask) == 0, "table size must be a power of two");
} // namespace

void ArchiveScrambler::reset()
{
    position_ = 0;
    chain_ = constants::kArchiveChainSeed;
}

// Works in place, so each stored byte is saved before it is overwritten: the next byte is chained
// to the stored form, not the plain one.
void ArchiveScrambler::descramble(std::uint8_t* bytes, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t stored = bytes[i];
        bytes[i] = std::uint8_t(stored ^ chain_ ^ constants::kArchiveScrambleTable[(position_ + i) & kTableMask]);
        chain_ = stored;
    }
    // Position and chain carry over, so data may be split between calls at any point.
    position_ = std::uint32_t((position_ + length) & kTableMask);
}

void ArchiveScrambler::scramble(std::uint8_t* bytes, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t stored =
            std::uint8_t(bytes[i] ^ chain_ ^ constants::kArchiveScrambleTable[(position_ + i) & kTableMask]);
        bytes[i] = stored;
        chain_ = stored;
    }
    position_ = std::uint32_t((position_ + length) & kTableMask);
}

} // namespace purchase
