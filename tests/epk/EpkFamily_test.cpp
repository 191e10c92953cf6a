// The generated table families as a whole: each family's digest matches its
// canonical header (and the header file the fixture writers read), and one
// data line gives the same accessor results as a typed record and as a
// string-keyed row.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "dravel/epk/autogen/EpkFamilies.h"
#include "dravel/fw/db/DatabasePack.h"
#include "dravel/fw/util/MD5.h"

namespace dravel::epk::autogen {
namespace {

// Splits a header line ("a=x::b=y::\n") into its column keys.
std::vector<std::string> familyColumnKeys(const std::string& header)
{
    std::vector<std::string> keys;
    // Each key ends at a "::", so the newline after the last one never becomes a key:
    // "a=x::b=y::\n" gives "a=x" and "b=y".
    for (std::size_t start = 0, end; (end = header.find("::", start)) != std::string::npos; start = end + 2) {
        keys.push_back(header.substr(start, end - start));
    }
    return keys;
}

// One data line for a header, a distinct cell per column: every third text
// empty, texts with a tab, integers with trailing letters, floats of a few
// forms. `expected` receives each column's value as the accessors give it.
std::string familyDataLine(const std::vector<std::string>& keys, std::vector<std::string>& expected)
{
    // Each pair is the cell as written and the value expected back, so trailing letters are
    // dropped and an empty cell reads as 0.
    static const char* const kFloats[][2] = {{"0.25", "0.25"}, {"-1.5e2x", "-150"}, {"", "0"}, {" 3", "3"}};
    std::string line;
    for (std::size_t column = 0; column < keys.size(); ++column) {
        const std::string type = keys[column].substr(keys[column].find('=') + 1);
        const std::string n = std::to_string(column);
        std::string cell;
        if (column == 0) {
            // Column 0 is the id, so it stays plain digits: "70".
            cell = "7" + n;
            expected.push_back(cell);
        } else if (type == "i" || type == "r") {
            // Gives a different number per column, negative up to column 5: column 2 is written
            // "-126abc" and expected as "-126", column 7 is written "59".
            const int value = int(column) * 37 - 200;
            cell = std::to_string(value) + (column % 2 == 0 ? "abc" : "");
            expected.push_back(std::to_string(value));
        } else if (type == "f") {
            cell = kFloats[column % 4][0];
            expected.push_back(kFloats[column % 4][1]);
        } else if (column % 3 == 2) {
            // The cell stays empty but its "::" is still appended below, which keeps the later
            // columns aligned with their keys.
            expected.push_back("");
        } else {
            // The tab in the cell is expected back as a newline, so the written and the expected
            // text differ on purpose.
            cell = "cell " + n + "\tline two";
            expected.push_back("cell " + n + "\nline two");
        }
        line += cell + "::";
    }
    return line + "\n";
}

// Loads a table of one row and returns that row's cells; `typed` reports which form the pack
// chose.
template <class T, class T_s, class T_r>
std::vector<EpkCell> familyLoadedCells(const std::string& text, bool& typed)
{
    fw::db::DatabasePack<T, T_s, T_r> pack;
    EXPECT_TRUE(pack.load(text.data(), text.size()));
    typed = pack.typedRows();
    const auto table = pack.table();
    if (table->rows().size() != 1) {
        // ASSERT macros work only in functions returning void, so a wrong row count is recorded by
        // hand and an empty list returned; the callers' size checks then stop before indexing.
        ADD_FAILURE() << T::kTableName << ": " << table->rows().size() << " rows";
        return {};
    }
    return epkRowCells(*table->rows().front());
}

TEST(EpkFamily, DigestIsTheMd5OfTheCanonicalHeaderTheFixturesUse)
{
    int families = 0;
    forEachEpkFamily([&]<class T, class T_s, class T_r>() {
        ++families;
        const std::string header = T::kCanonicalHeader;
        EXPECT_EQ(fw::MD5::digest(header.data(), header.size()), T::kHeaderDigest) << T::kTableName;
        std::string file = T::kTableName;
        // The fixture files carry the table name in lower case. The cast matters because tolower
        // is undefined for negative char values.
        for (char& c : file) {
            c = char(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(dravel::test::readFixture("epk/headers/" + file + ".txt"), header) << T::kTableName;
        // A search backwards from position 0 can match only there, so this checks that the header
        // starts with id and label.
        EXPECT_EQ(header.rfind("id=qid::label=str::", 0), 0u) << T::kTableName;
        // The id column takes 16 bytes and every other column 4: the 83 columns of EpkTalvekData
        // give 16 + 4 * 82 = 344.
        EXPECT_EQ(T::kRowDataSize, 16 + 4 * (familyColumnKeys(header).size() - 1)) << T::kTableName;
    });
    // Also keeps the test from passing when the loop visits no family at all.
    EXPECT_EQ(families, 16);
}

TEST(EpkFamily, CompanionTableHasEightyOneColumnsEightOfThemNumbers)
{
    const std::vector<std::string> keys = familyColumnKeys(EpkTalvekData::kCanonicalHeader);
    // Id and label come before the 81 columns of the title. A fatal check, because the fixed index
    // below would otherwise read past the end.
    ASSERT_EQ(keys.size(), 2u + 81u);
    std::vector<std::string> numbers;
    for (const std::string& key : keys) {
        if (key.ends_with("=i") || key.ends_with("=r")) {
            numbers.push_back(key);
        }
    }
    // Compares order as well as content, so moving a number column in the header fails here too.
    EXPECT_EQ(numbers, (std::vector<std::string>{"sort=i", "patron=r", "final_patron=r", "height=i", "weight=i",
                                                 "zq_index_1=i", "zq_index_2=i", "zq_index_3=i"}));
    EXPECT_EQ(keys[2 + 26], "skill_name_1=lstr");
    EXPECT_EQ(keys.back(), "zq_explanation_3=lstr");
}

TEST(EpkFamily, SameCellsBothForms)
{
    forEachEpkFamily([&]<class T, class T_s, class T_r>() {
        const std::string header = T::kCanonicalHeader;
        const std::vector<std::string> keys = familyColumnKeys(header);
        std::vector<std::string> expected;
        const std::string line = familyDataLine(keys, expected);

        bool typed = false;
        // The unchanged header is what makes the pack choose typed records; the widened one
        // further down must make it fall back to string-keyed rows.
        const std::vector<EpkCell> typedCells = familyLoadedCells<T, T_s, T_r>("DAT\n" + header + line, typed);
        EXPECT_TRUE(typed) << T::kTableName;
        // One column more than generated: the same cells, string-keyed.
        const std::string wider = header.substr(0, header.size() - 1) + "note=str::\n";
        // The line's newline is cut off so that the cell "n" for the added column can follow, then
        // put back.
        const std::vector<EpkCell> keyedCells =
            familyLoadedCells<T, T_s, T_r>("DAT\n" + wider + line.substr(0, line.size() - 1) + "n::\n", typed);
        EXPECT_FALSE(typed) << T::kTableName;

        ASSERT_EQ(typedCells.size(), keys.size()) << T::kTableName;
        // The added column does not show up among the cells, so both forms have the same length
        // and can be compared by index.
        ASSERT_EQ(keyedCells.size(), keys.size()) << T::kTableName;
        for (std::size_t column = 0; column < keys.size(); ++column) {
            // Cells are named without the type, so "sort=i" is compared as "sort".
            const std::string name = keys[column].substr(0, keys[column].find('='));
            EXPECT_EQ(typedCells[column].column, name) << T::kTableName;
            EXPECT_EQ(typedCells[column].value, expected[column]) << T::kTableName << " typed " << name;
            EXPECT_EQ(keyedCells[column].value, expected[column]) << T::kTableName << " string-keyed " << name;
        }
    });
}

TEST(EpkFamily, TimelineStatusAndEmptyThumbnailReadAlikeInBothForms)
{
    const std::string line = "3::16day_4route_00::a.ks::a.txt::text::::date::title::1::7::\n";
    const std::string header = EpkTimelineData::kCanonicalHeader;
    // Runs the same line under the generated header and under one with an added column. The line
    // has no cell for that column, so this also covers a row shorter than its header.
    for (const std::string& head : {header, header.substr(0, header.size() - 1) + "extra=i::\n"}) {
        const std::string text = "DAT\n" + head + line;
        fw::db::DatabasePack<EpkTimelineData, TIMELINE_DATA_s, TIMELINE_DATA_r> pack;
        ASSERT_TRUE(pack.load(text.data(), text.size()));
        const auto row = pack.findByLabel("16day_4route_00");
        ASSERT_TRUE(row);
        // The 7 is the last cell of the line, and the thumbnail is the empty one between "text"
        // and "date"; a shift by one column would break one of the two checks.
        EXPECT_EQ(row->status(), 7);
        EXPECT_STREQ(row->thumbnail(), "");
        EXPECT_STREQ(row->tableName(), "TIMELINE_DATA");
    }
}

} // namespace
} // namespace dravel::epk::autogen
