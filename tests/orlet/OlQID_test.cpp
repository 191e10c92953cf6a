/*
 * Checks how an id is built from text, from a bounded field and from digest bytes, and how two ids
 * compare. Text beyond fifteen characters is cut and reported through the logger, so those tests
 * capture log entries at the lowest threshold used.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CapturingSink.h"
#include "orlet/OlQID.h"

using dravel::test::CapturingSink;
using dravel::test::ScopedLogThreshold;
using orlet::OlQID;

namespace {

// Compares the object's raw bytes, so leftovers behind the terminator are noticed too.
bool isAllZero(const OlQID& id)
{
    static const char zero[OlQID::kSize] = {};
    return std::memcmp(&id, zero, sizeof zero) == 0;
}

} // namespace

TEST(OlQID, KeepsFifteenCharactersAndWarnsBeyond)
{
    CapturingSink capture;
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);

    // Fifteen characters are the limit itself and must pass without a warning.
    const OlQID whole("0123456789abcde");
    EXPECT_STREQ(whole.c_str(), "0123456789abcde");
    EXPECT_TRUE(capture.entries().empty());

    const OlQID cut("0123456789abcdefXYZ");
    EXPECT_STREQ(cut.c_str(), "0123456789abcde");
    EXPECT_EQ(cut.data()[15], '\0');
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, orlet::OlLogLevel::Warn);
    EXPECT_EQ(entries[0].text, "<OlQID> length over! '0123456789abcdefXYZ' (19 > 15)\n");
}

TEST(OlQID, UnterminatedFieldIsReadNoFurtherThanItsSize)
{
    CapturingSink capture;
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);

    // A 16-byte key field with no terminator, as read from a table row.
    const char field[16] = {'k', 'e', 'y', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c'};
    // The size argument bounds both the copy and the logged text: the message shows all 16
    // characters, while the id keeps 15 and loses the final 'c'.
    const OlQID id(field, sizeof field);
    EXPECT_STREQ(id.c_str(), "key0123456789ab");
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "<OlQID> length over! 'key0123456789abc' (16 > 15)\n");
}

TEST(OlQID, PadsWithNulAndComparesTheText)
{
    const OlQID empty("");
    EXPECT_TRUE(isAllZero(empty));
    EXPECT_TRUE(isAllZero(OlQID(nullptr)));
    EXPECT_EQ(empty, OlQID());

    const OlQID shortName("abc");
    EXPECT_EQ(std::memcmp(&shortName, "abc\0\0\0\0\0\0\0\0\0\0\0\0\0", OlQID::kSize), 0);
    // A length of 3 takes only "abc" from the longer text, and the result equals the id made from
    // "abc" alone.
    EXPECT_EQ(shortName, OlQID("abcdef", 3));
    EXPECT_FALSE(shortName == OlQID("abd"));

    OlQID copy;
    copy = shortName;
    EXPECT_EQ(copy, shortName);
}

TEST(OlQID, FromDigestTakesTheLowNibbleFirst)
{
    const std::uint8_t sequence[16] = {0, 1, 2, 3, 4, 5, 6, 0xF7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Starting from a filled id shows that fromDigest replaces the old text entirely.
    OlQID id("previous");
    OlQID::fromDigest(id, sequence);
    // Each byte gives two digits, low nibble first, so 0x01 becomes "10". Seven bytes make 14
    // digits and 0xF7 adds only its 7; the rest of the digest is not used.
    EXPECT_STREQ(id.c_str(), "001020304050607");

    const std::uint8_t example[16] = {0x1F, 0xA0};
    OlQID::fromDigest(id, example);
    EXPECT_STREQ(id.c_str(), "f10a00000000000");
    EXPECT_EQ(id.data()[15], '\0');
}
