// Companion rows count their skills and abilities alike in both row forms.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/epk/autogen/TALVEK_DATA.h"
#include "dravel/fw/db/DatabasePack.h"

namespace talvek_data_test {

using namespace dravel::epk::autogen;
using TalvekPack = dravel::fw::db::DatabasePack<EpkTalvekData, TALVEK_DATA_s, TALVEK_DATA_r>;

// Cuts the header at each "::" and returns copies of the pieces. Only text ended by "::" counts as
// a key: "a::b::" gives a and b, while "a::b" gives only a, so a header must end with the
// separator.
std::vector<std::string> headerKeys(std::string_view header)
{
    std::vector<std::string> keys;
    for (std::size_t end = header.find("::"); end != std::string_view::npos; end = header.find("::")) {
        keys.emplace_back(header.substr(0, end));
        header.remove_prefix(end + 2);
    }
    return keys;
}

struct CountCase {
    const char* label;
    std::map<std::string, std::string> cells; // by column name
    int skills;
    int quarnels;
};

// Expected counts follow the highest-numbered filled column, not the number of filled cells:
// gap_below fills only skill_4 and zq_name_2 and still counts 4 and 2. With nothing filled, skills
// count as 1 but quarnels as 0. The names_only row shows that skill_name_ and zq_sub_ cells do not
// raise either count.
const std::vector<CountCase> kCases = {
    {"all",
     {{"skill_1", "a"},
      {"skill_2", "b"},
      {"skill_3", "c"},
      {"skill_4", "d"},
      {"skill_5", "e"},
      {"zq_name_1", "x"},
      {"zq_name_2", "y"},
      {"zq_name_3", "z"}},
     5,
     3},
    {"none", {}, 1, 0},
    {"gap_below", {{"skill_4", "only four"}, {"zq_name_2", "only two"}}, 4, 2},
    {"names_only", {{"skill_name_5", "a name, no text"}, {"zq_sub_3", "reading"}}, 1, 0},
    {"low", {{"skill_1", "a"}, {"skill_2", "b"}, {"zq_name_1", "x"}}, 2, 1},
    {"top_only", {{"skill_3", "c"}, {"zq_name_3", "z"}}, 3, 3},
};

// The cases as one table file under `header`; cells of columns it lacks are
// left out.
std::string tableText(std::string_view header)
{
    std::string text = "DAT\n" + std::string(header);
    int id = 1;
    for (const CountCase& row : kCases) {
        for (const std::string& key : headerKeys(header)) {
            // A key such as "stat_a=str" is matched by the part before '='. Without '=' the find
            // gives npos and substr keeps the whole key.
            const std::string column = key.substr(0, key.find('='));
            if (column == "id") {
                // Ids run from 1 in the order of kCases; the lookup by i + 1 in the test below
                // depends on that.
                text += std::to_string(id++);
            } else if (column == "label") {
                text += row.label;
            } else if (column == "stat_a") {
                text += "A+";
            } else if (auto cell = row.cells.find(column); cell != row.cells.end()) {
                text += cell->second;
            }
            // Written even when no branch added text, so an empty cell still takes its place and
            // later cells stay under their own columns.
            text += "::";
        }
        text += "\n";
    }
    return text;
}

std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    // Changes the first match only. If `from` does not occur, find gives npos and
    // std::string::replace throws std::out_of_range, so a changed canonical header fails the test
    // instead of passing unaltered.
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(TalvekData, CountsHighestFilled)
{
    const std::string canonical = EpkTalvekData::kCanonicalHeader;
    // The same data under a header declaring one column differently loads as
    // string-keyed rows.
    const std::string other = replaced(canonical, "stat_a=str::", "stat_a=lstr::");
    for (const std::string& header : {canonical, other}) {
        const bool typed = header == canonical;
        SCOPED_TRACE(typed ? "typed records" : "string-keyed rows");
        TalvekPack pack;
        const std::string text = tableText(header);
        ASSERT_TRUE(pack.load(text.data(), text.size()));
        // Guards the point of the loop: without it both passes could load in the same row form and
        // the comparison would prove nothing.
        ASSERT_EQ(pack.typedRows(), typed);
        ASSERT_EQ(pack.countRows(), kCases.size());
        for (std::size_t i = 0; i < kCases.size(); ++i) {
            const auto row = pack.findByNumber(std::int32_t(i + 1));
            ASSERT_NE(row, nullptr);
            const TALVEK_DATA& companion = *row;
            EXPECT_STREQ(companion.label(), kCases[i].label);
            EXPECT_EQ(companion.countSkills(), kCases[i].skills) << kCases[i].label;
            EXPECT_EQ(companion.countQuarnels(), kCases[i].quarnels) << kCases[i].label;
            // A rank declared as lstr is still the rank text.
            EXPECT_STREQ(companion.stat_a(), "A+");
        }
    }
}

} // namespace talvek_data_test
