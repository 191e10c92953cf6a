#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "purchase/Client.h"
#include "purchase/IdText.h"

namespace {

// The 32 header bytes the id text is read from: account id, then digest.
using IdRecord = std::array<std::uint8_t, 32>;

struct IdCase {
    const char* label;
    IdRecord record;
    const char* text;
};

IdRecord recordWith(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes)
{
    IdRecord record{};
    for (const auto& [index, value] : bytes) {
        record[index] = value;
    }
    return record;
}

IdRecord allOnesId(std::uint8_t byte16)
{
    IdRecord record{};
    std::memset(record.data(), 0xFF, purchase::kAccountIdSize);
    record[16] = byte16;
    record[17] = 0x55; // past byte 16: never shown
    return record;
}

TEST(IdText, EncodesBitsMostSignificantFirstInGroupsOfFour)
{
    const IdCase cases[] = {
        {"zero record", {}, "2222-2222-2222-2222-2222-2222-2222"},
        // The id's first bit opens the first symbol (10000 = 16 -> 'J').
        {"first bit", recordWith({{0, 0x80}}), "J222-2222-2222-2222-2222-2222-2222"},
        // The id's last bit is the third bit of the 26th symbol (00100 -> '6').
        {"last bit", recordWith({{15, 0x01}}), "2222-2222-2222-2222-2222-2222-2622"},
        // Byte 16 gives two 4-bit symbols, high half first (0xA5 -> 'C', '7').
        {"all ones", allOnesId(0xA5), "ZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZZ-ZWC7"},
    };
    for (const IdCase& c : cases) {
        char text[purchase::kIdTextBufferSize];
        std::memset(text, '#', sizeof(text));
        purchase::encodeIdText(c.record, text);
        EXPECT_STREQ(text, c.text) << c.label;
        EXPECT_EQ(std::strlen(text), purchase::kIdTextLength) << c.label;
    }
}

TEST(IdText, DistinctIdsGiveDistinctTexts)
{
    char first[purchase::kIdTextBufferSize];
    char second[purchase::kIdTextBufferSize];
    for (std::size_t byte = 0; byte < purchase::kAccountIdSize; ++byte) {
        purchase::encodeIdText(recordWith({{byte, 0x10}}), first);
        purchase::encodeIdText(recordWith({{byte, 0x08}}), second);
        EXPECT_STRNE(first, second) << "byte " << byte;
    }
}

} // namespace
