// The header key and integrity digests of the library's packets.
#include "purchase/KeyDigest.h"

#include "dravel/fw/util/MD5.h"
#include "purchase/CipherConstants.h"

namespace purchase {

void keyDigest(std::uint32_t total, std::uint8_t out[kDigestSize])
{
    const std::uint8_t shuffled[4] = {std::uint8_t(total >> 8), std::uint8_t(total >> 24), std::uint8_t(total >> 16),
                                      std::uint8_t(total)};
    dravel::fw::MD5 context;
    dravel::fw::MD5::update(context, shuffled, sizeof shuffled);
    dravel::fw::MD5::update(context, constants::kKeyDigestTable, constants::kKeyDigestTableSize);
    dravel::fw::MD5::final(context, out);
}

void packetDigest(std::uint8_t out[kDigestSize], const void* bytes, std::size_t length)
{
    dravel::fw::MD5 context;
    // The MD5 context takes 32-bit lengths; a packet is far below that, but
    // feed in slices so any length is digested whole.
    const auto* cursor = static_cast<const std::uint8_t*>(bytes);
    constexpr std::size_t kSlice = 1u << 30;
    while (length > 0) {
        const std::size_t slice = length < kSlice ? length : kSlice;
        dravel::fw::MD5::update(context, cursor, std::int32_t(slice));
        cursor += slice;
        length -= slice;
    }
    dravel::fw::MD5::update(context, constants::kPacketDigestText, constants::kPacketDigestTextSize);
    dravel::fw::MD5::final(context, out);
}

} // namespace purchase
