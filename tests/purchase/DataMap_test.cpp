/*
 * Checks the text form of a DataMap in both directions. Writing gives one `name::base64` line per
 * entry and an empty line at the end; reading merges such lines into an existing map. The two are
 * not exact inverses: values come back with zero bytes added, and entries with an empty value are
 * not read at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "purchase/DataMap.h"

namespace {

using purchase::DataMap;

std::vector<std::uint8_t> bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

TEST(DataMap, WritesOneLinePerEntryInByteOrderAndAClosingLineFeed)
{
    // The old content shows that writing replaces the text and does not append to it.
    std::string text = "stale";
    purchase::writeDataMap({}, text);
    EXPECT_EQ(text, "\n");

    purchase::writeDataMap({{"a", bytes("xyz")}}, text);
    EXPECT_EQ(text, "a::eHl6\n\n");

    const DataMap map = {{"b", bytes("A")}, {"B", {}}, {"\xC3\xA9", bytes("xy")}};
    purchase::writeDataMap(map, text);
    EXPECT_EQ(text, "B::\nb::QQ==\n\xC3\xA9::eHk=\n\n");
}

TEST(DataMap, ReadingPadsValuesWithZeros)
{
    struct Case {
        const char* text;
        const char* name;
        std::vector<std::uint8_t> value;
    };
    // `QQ==` decodes to the one byte A and comes back as four bytes, A and three zeros. The size
    // of a value that was read is therefore not its original length; a caller who needs that has
    // to store it separately.
    const Case cases[] = {
        {"a::eHl6\n\n", "a", {'x', 'y', 'z', 0}}, {"a::QQ==\n", "a", {'A', 0, 0, 0}},
        {"a::eHk=", "a", {'x', 'y', 0, 0}},                           // the last line needs no line feed
        {"a::eHl6\r\n", "a", {'x', 'y', 'z', 0}}, {"a::!", "a", {0}}, // no base64 character at all
    };
    for (const Case& c : cases) {
        DataMap map;
        purchase::readDataMap(map, c.text);
        // An ASSERT, since begin() of an empty map must not be dereferenced.
        ASSERT_EQ(map.size(), 1u) << c.text;
        EXPECT_EQ(map.begin()->first, c.name) << c.text;
        EXPECT_EQ(map.begin()->second, c.value) << c.text;
    }
}

// `key::` is just what the writer emits for an empty value, so such an entry is lost when its text
// is read back.
TEST(DataMap, LinesWithoutAValueAddNothing)
{
    DataMap map;
    purchase::readDataMap(map, "key::\nplain line\n\n:\nhalf:value\n");
    EXPECT_TRUE(map.empty());
}

TEST(DataMap, OnlyTheFirstSeparatorOfALineCounts)
{
    DataMap map;
    purchase::readDataMap(map, "a::QQ==::eHl6\n");
    ASSERT_EQ(map.size(), 1u);
    // The part after the second separator adds neither bytes nor length: the result is the same as
    // for `QQ==` alone.
    EXPECT_EQ(map.at("a"), (std::vector<std::uint8_t>{'A', 0, 0, 0}));
}

TEST(DataMap, ReadingReplacesAndKeepsOtherEntries)
{
    DataMap map = {{"keep", bytes("k")}, {"swap", bytes("old")}};
    purchase::readDataMap(map, "swap::bmV3\nadded::QQ==\n\n");
    EXPECT_EQ(map.at("keep"), bytes("k"));
    EXPECT_EQ(map.at("swap"), (std::vector<std::uint8_t>{'n', 'e', 'w', 0}));
    EXPECT_EQ(map.at("added"), (std::vector<std::uint8_t>{'A', 0, 0, 0}));
}

TEST(DataMap, BinaryValuesSurviveAWriteAndARead)
{
    // Covers each byte value once, counting down from 255, so the data ends in a zero that looks
    // like padding.
    std::vector<std::uint8_t> binary(256);
    for (std::size_t i = 0; i < binary.size(); ++i) {
        binary[i] = static_cast<std::uint8_t>(255 - i);
    }
    const DataMap original = {{"blob", binary}, {"one", {0x00}}, {"two", {0xFF, 0x10}}};
    std::string text;
    purchase::writeDataMap(original, text);
    DataMap read;
    purchase::readDataMap(read, text);

    ASSERT_EQ(read.size(), original.size());
    for (const auto& [name, value] : original) {
        const std::vector<std::uint8_t>& back = read.at(name);
        // Guards the comparisons below, which read value.size() bytes from `back`, and asks for at
        // least one zero after the data.
        ASSERT_GE(back.size(), value.size() + 1) << name;
        EXPECT_TRUE(std::equal(value.begin(), value.end(), back.begin())) << name;
        EXPECT_TRUE(std::all_of(back.begin() + value.size(), back.end(), [](auto b) { return b == 0; })) << name;
    }
}

} // namespace
