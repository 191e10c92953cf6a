/*
 * Checks the sixteen-byte glyph key and the lookup in a pre-rendered glyph table on hand-built
 * byte arrays. The key cases build expected keys byte by byte and compare them with what the
 * header parser and the hash return. The table cases share a fixture holding a small valid table,
 * and those on bad input damage a copy of it, one field or length at a time. A rejected table
 * shows up as a null entry.
 */
#include "../../../tvngui/src/text/GuiGlyphKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace glyph_key_test {

using namespace tvn::gui;

// Copies without a bounds check, so the list must not be longer than the key.
GuiGlyphKey keyOf(std::initializer_list<std::uint8_t> bytes)
{
    GuiGlyphKey key;
    std::copy(bytes.begin(), bytes.end(), key.bytes.begin());
    return key;
}

// Writes low byte first, so 0x3042 is stored as 42 30 00 00; all four bytes from `at` must already
// exist.
void putU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Values from an independent CRC-32 (zlib's, un-inverted at the end).
TEST(GlyphKey, HashWithoutFinalInversion)
{
    const GuiGlyphKey plain = keyOf({24, 24, 0, 0});
    EXPECT_EQ(hashGlyphKey(&plain), 0x5923AD5Bu);
    // Byte 4 zero: bytes 4 to 15 do not count.
    const GuiGlyphKey noisy = keyOf({24, 24, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    EXPECT_EQ(hashGlyphKey(&noisy), 0x5923AD5Bu);
    // Byte 4 set: all sixteen do.
    const GuiGlyphKey full = keyOf({32, 30, 1, 0, 1, 7, 0xA, 0, 0x34, 0x12, 0, 0, 0x78, 0x56, 0x34, 0x12});
    EXPECT_EQ(hashGlyphKey(&full), 0xEA36E810u);
    EXPECT_EQ(hashGlyphKey(nullptr), 0u);
}

TEST(GlyphKey, MadeFromStyleHeader)
{
    // The 0xEE filler makes a read from a wrong offset visible: bytes 18 and 19 keep it, yet bytes
    // 10 and 11 of the key must be zero.
    std::vector<std::uint8_t> file(24, 0xEE);
    const std::uint8_t header[] = {32, 30, 0xFD, 0xA7, 0x34, 0x12, 0xEE, 0xEE, 0x78, 0x56, 0x34, 0x12};
    std::memcpy(&file[12], header, sizeof header);
    // Bits 0 to 2 of byte 14 (0xFD: 1, 0, 1) and the nibbles of byte 15.
    const GuiGlyphKey expected = keyOf({32, 30, 1, 0, 1, 7, 0xA, 0, 0x34, 0x12, 0, 0, 0x78, 0x56, 0x34, 0x12});
    GuiGlyphKey key = makeGlyphKey(file);
    EXPECT_EQ(key.bytes, expected.bytes);
    clearGlyphKey(key);
    EXPECT_EQ(key.bytes, GuiGlyphKey{}.bytes);
    // With 23 bytes only the last byte of the final field is gone, yet the whole key must stay
    // zero, not just that field.
    file.pop_back();
    EXPECT_EQ(makeGlyphKey(file).bytes, GuiGlyphKey{}.bytes) << "shorter than the header";
}

// Three entries (0x41 without data, 0x3042 and 0x4E00 with data) and their
// data after the entry array; the vector is exactly the table, so a read
// outside it trips the address sanitizer.
class PreRenderedTable : public testing::Test {
protected:
    static constexpr std::size_t kEntriesEnd = 24 + 3 * 48;

    PreRenderedTable() : table_(kEntriesEnd + 12, 0)
    {
        putU32(table_, 8, 3);
        const std::uint32_t codes[] = {0x41, 0x3042, 0x4E00};
        // Offsets count from the end of the entry array, and 0 means no data, so 0x41 is found
        // with a null data pointer.
        const std::uint32_t offsets[] = {0, 4, 8};
        for (int i = 0; i < 3; ++i) {
            putU32(table_, 24 + i * 48, codes[i]);
            putU32(table_, 24 + i * 48 + 44, offsets[i]);
        }
    }

    std::vector<std::uint8_t> table_;
};

TEST_F(PreRenderedTable, LowerBoundFindsExactCodes)
{
    const struct {
        std::uint32_t code;
        int entry;          // -1: none
        std::size_t dataAt; // 0: none
    } cases[] = {
        {0x41, 0, 0},    {0x3042, 1, kEntriesEnd + 4}, {0x4E00, 2, kEntriesEnd + 8}, {0x40, -1, 0}, {0x42, -1, 0},
        {0x4E01, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        const PreRenderedGlyph found = findPreRenderedGlyph(table_, c.code);
        EXPECT_EQ(found.entry, c.entry < 0 ? nullptr : table_.data() + 24 + c.entry * 48);
        EXPECT_EQ(found.data, c.dataAt == 0 ? nullptr : table_.data() + c.dataAt);
    }
}

TEST_F(PreRenderedTable, NothingOutsideTheTableIsRead)
{
    // Four entries would need 24 + 4 * 48 = 216 bytes, but the table has 180.
    std::vector<std::uint8_t> tooMany = table_;
    putU32(tooMany, 8, 4);
    EXPECT_EQ(findPreRenderedGlyph(tooMany, 0x4E00).entry, nullptr);
    // This count times 48 does not fit in 32 bits.
    putU32(tooMany, 8, 0xFFFFFFFFu);
    EXPECT_EQ(findPreRenderedGlyph(tooMany, 0x4E00).entry, nullptr);

    std::vector<std::uint8_t> farData = table_;
    // The data area is 12 bytes long, so offset 12 is the first one past it; only that entry is
    // refused.
    putU32(farData, 24 + 2 * 48 + 44, 12);
    EXPECT_EQ(findPreRenderedGlyph(farData, 0x4E00).entry, nullptr);
    EXPECT_NE(findPreRenderedGlyph(farData, 0x3042).data, nullptr);

    const std::vector<std::uint8_t> header(table_.begin(), table_.begin() + 23);
    EXPECT_EQ(findPreRenderedGlyph(header, 0x41).entry, nullptr);
    // A count of zero must not let code 0 match the zeroed bytes.
    std::vector<std::uint8_t> empty(24, 0);
    EXPECT_EQ(findPreRenderedGlyph(empty, 0).entry, nullptr);
}

} // namespace glyph_key_test
