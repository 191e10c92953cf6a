/*
 * Checks two CRC-32 functions, one taking a length and one taking a seed and a zero-terminated
 * string, against known values and each other.
 */
#include <gtest/gtest.h>

#include <string>

#include "dravel/fw/util/Crc32.h"
#include "orlet/OlCrc32.h"

TEST(Crc32, MatchesCheckValues)
{
    struct Case {
        const char* text;
        std::uint32_t crc;
    } cases[] = {
        {"", 0u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        EXPECT_EQ(orlet::calcCrc32(text.data(), std::int32_t(text.size())), c.crc) << c.text;
        EXPECT_EQ(dravel::fw::crc32String(0, c.text), c.crc) << c.text;
    }
    // A negative length counts as empty input.
    EXPECT_EQ(orlet::calcCrc32("abc", -1), 0u);
}

TEST(Crc32, StringCrcContinuesFromPrefix)
{
    // The result for a prefix is itself a valid seed, so a text can be summed in pieces.
    const std::uint32_t firstHalf = dravel::fw::crc32String(0, "The quick brown fox ");
    EXPECT_EQ(dravel::fw::crc32String(firstHalf, "jumps over the lazy dog"), 0x414FA339u);
    EXPECT_EQ(dravel::fw::crc32String(firstHalf, ""), firstHalf);
}

TEST(Crc32, HighBytesUseTheWholeTable)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(char(i));
    const std::uint32_t expected = 0x29058C73u; // CRC-32 of the bytes 0x00..0xFF
    EXPECT_EQ(orlet::calcCrc32(bytes.data(), 256), expected);
    // The string version would stop at byte 0x00, so both calls start at 0x01 and cover the same
    // 255 bytes.
    EXPECT_EQ(dravel::fw::crc32String(0, bytes.c_str() + 1), orlet::calcCrc32(bytes.data() + 1, 255));
}
