// The accessor rules of the string-keyed rows (which key is read, how
// numbers are read, what a missing cell gives) and the typed records' ids
// and empty texts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "dravel/epk/autogen/EpkFamilies.h"
#include "dravel/fw/db/DatabasePack.h"

namespace dravel::epk::autogen {
namespace {

using AccessorCells = std::vector<std::pair<std::string, std::string>>;

// Cells are set in list order, so a case decides by its order which of two equal keys comes first.
template <class Row>
Row accessorRow(const AccessorCells& cells)
{
    Row row;
    for (const auto& [key, text] : cells) {
        row.setColumn(key, text);
    }
    return row;
}

// In the case with both keys the lstr cell is set first and still loses, which shows that the
// declared type decides and not the order of the cells. A key of a third type, or one without a
// type, is not a text at all.
TEST(EpkAccessors, TextsTryTheDeclaredKeyThenTheOtherStringType)
{
    const struct {
        const char* name;
        AccessorCells cells;
        const char* text;
    } cases[] = {
        {"declared only", {{"text=str", "plain"}}, "plain"},
        {"other type only", {{"text=lstr", "local"}}, "local"},
        {"both: declared wins", {{"text=lstr", "local"}, {"text=str", "plain"}}, "plain"},
        {"neither", {{"text=i", "4"}, {"text", "bare"}}, ""},
        {"repeated key keeps the first", {{"text=str", "first"}, {"text=str", "second"}}, "first"},
    };
    for (const auto& c : cases) {
        // The row is a temporary that lives until the comparison ends, so the text pointer must
        // not be kept beyond this statement.
        EXPECT_STREQ(accessorRow<TIMELINE_DATA_s>(c.cells).text(), c.text) << c.name;
    }
    // The same rules where lstr is the declared type.
    EXPECT_STREQ(accessorRow<BGM_DATA_s>({{"title=str", "heard"}}).title(), "heard");
    EXPECT_STREQ(accessorRow<BGM_DATA_s>({{"title=str", "s"}, {"title=lstr", "l"}}).title(), "l");
    EXPECT_STREQ(accessorRow<TALVEK_DATA_s>({{"stat_a=lstr", "A+"}}).stat_a(), "A+");
}

// Unlike the texts above, a label has no second key to fall back on. A missing one gives an empty
// string and not null, which EXPECT_STREQ tells apart.
TEST(EpkAccessors, LabelReadsOnlyTheStrKey)
{
    EXPECT_STREQ(accessorRow<UISTRING_s>({{"label=str", "m_key"}}).label(), "m_key");
    EXPECT_STREQ(accessorRow<UISTRING_s>({{"label=lstr", "m_key"}}).label(), "");
    EXPECT_STREQ(accessorRow<UISTRING_s>({}).label(), "");
}

TEST(EpkAccessors, NumbersReadLikeAtoiAndAtof)
{
    const struct {
        const char* cell;
        std::int32_t integer;
        float real;
    } cases[] = {
        {"12abc", 12, 12.0f}, {"  -4", -4, -4.0f}, {"+9", 9, 9.0f},    {"", 0, 0.0f},
        {"abc", 0, 0.0f},     {"0.25", 0, 0.25f},  {"1e2", 1, 100.0f}, {"2147483648", -2147483648, 2147483648.0f},
    };
    // Each cell is read through an integer and a float column. "1e2" shows the difference: the
    // integer stops at the letter and gives 1, the float takes the exponent and gives 100.
    // 2147483648 is one above the largest 32-bit integer and comes out as the smallest, while a
    // float holds it exactly.
    for (const auto& c : cases) {
        const auto row = accessorRow<UICONST_s>({{"int_value=i", c.cell}, {"float_value=f", c.cell}});
        EXPECT_EQ(row.int_value(), c.integer) << c.cell;
        EXPECT_FLOAT_EQ(row.float_value(), c.real) << c.cell;
    }
    const auto talvek = accessorRow<TALVEK_DATA_s>({{"patron=r", "3x"}, {"sort=lstr", "5"}});
    EXPECT_EQ(talvek.patron(), 3) << "r columns read as i columns";
    EXPECT_EQ(talvek.sort(), 0) << "numbers have no second key";
    EXPECT_EQ(talvek.final_patron(), 0);
    EXPECT_EQ(accessorRow<UICONST_s>({}).float_value(), 0.0f);
}

TEST(EpkAccessors, IdsKeepFifteenCharactersInBothForms)
{
    // Both objects must exist before the first id() call below, which is the one expected to log
    // the length message.
    dravel::test::ScopedLogThreshold threshold(0);
    dravel::test::CapturingSink log;
    orlet::OlQID id;
    EXPECT_STREQ(accessorRow<SE_FLAG_s>({{"id=qid", "12345678901234567890"}}).id(&id)->c_str(), "123456789012345");
    EXPECT_TRUE(log.contains("<OlQID> length over! '12345678901234567890' (20 > 15)"));
    // The same OlQID held fifteen characters a moment ago, so a row without the cell has to give
    // an empty id, not the previous one.
    EXPECT_STREQ(accessorRow<SE_FLAG_s>({}).id(&id)->c_str(), "");

    const std::string text = std::string("DAT\n") + EpkSeFlag::kCanonicalHeader + "12345678901234567890::se_a::\n";
    fw::db::DatabasePack<EpkSeFlag, SE_FLAG_s, SE_FLAG_r> pack;
    ASSERT_TRUE(pack.load(text.data(), text.size()));
    // Without this check the test could pass on string-keyed rows and say nothing about typed
    // records.
    ASSERT_TRUE(pack.typedRows());
    const auto row = pack.findByLabel("se_a");
    ASSERT_TRUE(row);
    EXPECT_STREQ(row->id(&id)->c_str(), "123456789012345");
    // The twenty digits exceed a signed 64-bit number, so the reading stops at its maximum, whose
    // low 32 bits are all ones: -1. The id cut to fifteen characters would give another number.
    EXPECT_EQ(pack.findByNumber(-1), row) << "the number is atoi of the whole id text, saturated";
}

TEST(EpkAccessors, EmptyCellsOfTypedRecordsGiveEmptyTextsAndZeros)
{
    const std::string text = std::string("DAT\n") + EpkWeaponData::kCanonicalHeader + "4::::::::::::::::::\n";
    fw::db::DatabasePack<EpkWeaponData, WEAPON_DATA_s, WEAPON_DATA_r> pack;
    ASSERT_TRUE(pack.load(text.data(), text.size()));
    ASSERT_TRUE(pack.typedRows());
    const auto row = pack.findByNumber(4);
    ASSERT_TRUE(row);
    for (const char* cell :
         {row->label(), row->name(), row->rubi_name(), row->owner(), row->thumbnail(), row->page_1(), row->page_2()}) {
        // An empty cell must be a pointer to an empty string; null would break callers that read
        // the text directly.
        ASSERT_NE(cell, nullptr);
        EXPECT_STREQ(cell, "");
    }
    EXPECT_EQ(row->page_num(), 0);
}

TEST(EpkAccessors, OnlyTypedRecordsHaveAFieldBlock)
{
    SE_FLAG_s keyed;
    EXPECT_EQ(keyed.fieldData(), nullptr);
    // Declared before the record built on it, so it is destroyed after it.
    fw::db::DatabasePackStringStore strings;
    SE_FLAG_r typed(strings);
    EXPECT_NE(typed.fieldData(), nullptr);
    // Setting a column by key has no effect on a typed record, so the label stays empty.
    typed.setColumn("label=str", "ignored");
    EXPECT_STREQ(typed.label(), "");
}

} // namespace
} // namespace dravel::epk::autogen
