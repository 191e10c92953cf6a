// Column types, typed fields and decimal reading of the table packs.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "dravel/fw/db/DatabasePackBase.h"
#include "dravel/fw/db/DatabasePackStringStore.h"

namespace dravel::fw::db {
namespace {

// Checks how header and cell texts become the typed fields of a row. The type text in a header
// gives a column type, which sets the width and conversion of a cell; parseCell then writes the
// field and returns the position after it, or null when the field does not fit. String cells go to
// a separate store and leave an index in the field.
TEST(EpkCells, ColumnTypeFollowsTheTypeText)
{
    // The type is the text after the first equals sign, and a header without one is a string
    // column. Letter case counts, as b and B show.
    const struct {
        const char* header;
        int type;
    } cases[] = {
        {"id=qid", kColumnId128},
        {"d=date", kColumnId128},
        {"x=i128", kColumnId128},
        {"x=id1", kColumnId128},
        {"x=id64", kColumnId64},
        {"x=did", kColumnDid},
        {"x=mid", kColumnMid},
        {"name", kColumnString},
        {"x=str", kColumnString},
        {"jp=lstr", kColumnLocalizedString},
        {"x=float", kColumnFloat},
        {"x=i32", kColumnInt},
        {"x=rate", kColumnInt},
        {"x=ushort", kColumnUnsigned},
        {"x=b", kColumnByte},
        {"x=B", kColumnUnsignedByte},
        {"x=h16", kColumnShort},
        {"x=H", kColumnUnsignedShort},
        {"x=F", kColumnFixed},
        // Named types must match whole; "a=b=c" has the type "b=c".
        {"x=qidx", kColumnInt},
        {"a=b=c", kColumnByte},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DatabasePackBase::parseColumnType(c.header), c.type) << c.header;
    }
}

TEST(EpkCells, UnknownTypeAssertsAndReadsAsInteger)
{
    // "string" is neither a named type nor a known first letter.
    EXPECT_EQ(DatabasePackBase::parseColumnType("x=string"), kColumnInt);
}

template <class Value>
Value fieldValue(const std::uint8_t* field)
{
    Value value;
    std::memcpy(&value, field, sizeof value);
    return value;
}

TEST(EpkCells, NumericFieldsHaveTheirWidthAndValue)
{
    DatabasePackStringStore strings;
    std::array<std::uint8_t, 8> field{};
    // Returns the width written, or -1 if the field was refused. The filler, renewed before each
    // parse, exposes writes beyond the field.
    const auto parse = [&](int type, const char* cell) {
        field.fill(0xEE);
        std::uint8_t* after =
            DatabasePackBase::parseCell(type, field.data(), field.data() + field.size(), cell, strings);
        return after == nullptr ? -1 : int(after - field.data());
    };

    // Fixed values are scaled by 4096, so 1.5 becomes 6144. 9 would become 36864 and is clamped to
    // 32767, and -9 is clamped to -32768.
    EXPECT_EQ(parse(kColumnFixed, "1.5"), 2);
    EXPECT_EQ(fieldValue<std::int16_t>(field.data()), 6144);
    EXPECT_EQ(parse(kColumnFixed, "9"), 2);
    EXPECT_EQ(fieldValue<std::int16_t>(field.data()), 32767);
    EXPECT_EQ(parse(kColumnFixed, "-9"), 2);
    EXPECT_EQ(fieldValue<std::int16_t>(field.data()), -32768);
    parse(kColumnFixed, "-0.0003"); // -1.2288 truncates toward zero
    EXPECT_EQ(fieldValue<std::int16_t>(field.data()), -1);

    // Integer cells wrap instead of being clamped: 300 - 256 is 44, and 70000 becomes 4464 in 16
    // bits.
    EXPECT_EQ(parse(kColumnByte, "300"), 1);
    EXPECT_EQ(field[0], 44);
    EXPECT_EQ(field[1], 0xEE) << "a byte field writes one byte";
    EXPECT_EQ(parse(kColumnUnsignedShort, "70000"), 2);
    EXPECT_EQ(fieldValue<std::uint16_t>(field.data()), 70000 - 65536);
    EXPECT_EQ(parse(kColumnInt, "  -42xyz"), 4);
    EXPECT_EQ(fieldValue<std::int32_t>(field.data()), -42);
    EXPECT_EQ(parse(kColumnUnsigned, "4294967295"), 4);
    EXPECT_EQ(fieldValue<std::uint32_t>(field.data()), 4294967295u);
    EXPECT_EQ(parse(kColumnFloat, "2.25"), 4);
    EXPECT_EQ(fieldValue<float>(field.data()), 2.25f);
}

TEST(EpkCells, TextFieldsAreNulPaddedAndNotTerminatedWhenFull)
{
    DatabasePackStringStore strings;
    std::array<std::uint8_t, 20> field{};
    field.fill(0xEE);
    EXPECT_EQ(DatabasePackBase::parseCell(kColumnMid, field.data(), field.data() + field.size(), "abc", strings),
              field.data() + 12);
    EXPECT_EQ(std::memcmp(field.data(), "abc\0\0\0\0\0\0\0\0\0", 12), 0);
    EXPECT_EQ(field[12], 0xEE);

    // Eight of the ten digits fill the field and leave no room for a NUL, so code reading such a
    // field must limit the length itself.
    EXPECT_EQ(
        DatabasePackBase::parseCell(kColumnId64, field.data(), field.data() + field.size(), "0123456789", strings),
        field.data() + 8);
    EXPECT_EQ(std::memcmp(field.data(), "01234567", 8), 0);
}

TEST(EpkCells, StringFieldsStoreTheTextWithTabsAsLineFeeds)
{
    DatabasePackStringStore strings;
    std::array<std::uint8_t, 4> field{};
    ASSERT_NE(DatabasePackBase::parseCell(kColumnString, field.data(), field.data() + 4, "a\tb", strings), nullptr);
    // The field holds the store index in 4 bytes; the first text gets 1 because 0 means empty.
    const std::uint32_t index = fieldValue<std::uint32_t>(field.data());
    EXPECT_EQ(index, 1u);
    EXPECT_STREQ(strings.getString(index), "a\nb");
}

TEST(EpkCells, AFieldThatDoesNotFitIsNotWritten)
{
    DatabasePackStringStore strings;
    std::array<std::uint8_t, 20> field{};
    field.fill(0xEE);
    // The width of the field counts, not the length of the cell: 12 bytes are too few for this id,
    // and 3 too few for a 4-byte integer.
    EXPECT_EQ(DatabasePackBase::parseCell(kColumnId128, field.data() + 8, field.data() + 20, "x", strings), nullptr);
    EXPECT_EQ(DatabasePackBase::parseCell(kColumnInt, field.data() + 17, field.data() + 20, "1", strings), nullptr);
    for (std::uint8_t byte : field) {
        EXPECT_EQ(byte, 0xEE);
    }
}

TEST(EpkCells, DecimalsReadLikeTheCLibrary)
{
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"1001", 1001},
        {"", 0},
        {"abc", 0},
        {" \t+7", 7},
        {"-15.9", -15},
        {"12abc", 12},
        {"4294967297", 1},
        {"99999999999999999999999", -1},
        {"-99999999999999999999999", 0},
    };
    // The results match a 64-bit read with clamping, cut to the low 32 bits. 4294967297 is 2^32 +
    // 1 and gives 1; the 64-bit maximum ends in 32 ones, which is -1, and the minimum in 32 zeros.
    for (const auto& c : cases) {
        EXPECT_EQ(parseDecimal(c.text), c.value) << c.text;
    }
}

TEST(EpkCells, CellsEndWithTwoColonsAndTrailingTextIsIgnored)
{
    std::vector<std::string_view> cells;
    // The empty cell between two marks is kept and a single colon stays part of its cell, but
    // "tail" has no closing mark and is dropped.
    splitDatabasePackCells("a::::b:c::tail", cells);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], "a");
    EXPECT_EQ(cells[1], "");
    EXPECT_EQ(cells[2], "b:c");
    // Folders and the last extension are removed; an earlier dot stays.
    EXPECT_EQ(databasePackKey("/x/data/epk/sample.v2.epk"), "sample.v2");
    EXPECT_EQ(databasePackKey("noext"), "noext");
}

} // namespace
} // namespace dravel::fw::db
