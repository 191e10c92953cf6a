// The client's random ids: the MD5 over time, seed and counter with bit 31
// cleared, repeatable under a fixed seed and clock.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "dravel/fw/util/MD5.h"
#include "purchase/Client.h"

namespace dravel::test::purchaseid {
namespace {

// The id the client must give for these inputs, computed here byte by byte.
int expectedId(std::int64_t seconds, std::uint32_t seed, std::uint32_t counter)
{
    std::array<std::uint8_t, 16> input{};
    for (int i = 0; i < 8; ++i) {
        input[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(seconds) >> (8 * i));
    }
    for (int i = 0; i < 4; ++i) {
        input[8 + i] = static_cast<std::uint8_t>(seed >> (8 * i));
        input[12 + i] = static_cast<std::uint8_t>(counter >> (8 * i));
    }
    const auto digest = dravel::fw::MD5::digest(input.data(), input.size());
    const std::uint32_t word = digest[0] | (digest[1] << 8) | (digest[2] << 16) | (std::uint32_t{digest[3]} << 24);
    return static_cast<int>(word & 0x7FFFFFFFu);
}

TEST(ClientRandomId, DigestOfTimeSeedAndCounter)
{
    purchase::Client client;
    std::int64_t seconds = 0x0102030405LL;
    client.setRandomClock([&seconds] { return seconds; });
    client.setRandomSeed(0xA1B2C3D4u);
    for (std::uint32_t counter = 1; counter <= 64; ++counter) {
        const int id = client.nextRandomId();
        EXPECT_EQ(id, expectedId(seconds, 0xA1B2C3D4u, counter)) << counter;
        EXPECT_GE(id, 0);
        seconds += counter % 3 == 0 ? 1 : 0;
    }

    // A new seed restarts the counter, so the sequence repeats.
    client.setRandomSeed(9);
    const int first = client.nextRandomId();
    const int next = client.nextRandomId();
    EXPECT_NE(first, next);
    client.setRandomSeed(9);
    EXPECT_EQ(client.nextRandomId(), first);
}

} // namespace
} // namespace dravel::test::purchaseid
