#include "game/app/gamedata/cmn/MarkMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace mark_map_test {

using mirel::app::gamedata::cmn::MarkMap;

// Keys of any bytes and length, through many growths of the table: each
// keeps its first mark, absent keys are absent, and the visit is in byte
// order.
TEST(MarkMap, KeepsFirstMarksThroughGrowthInByteOrder)
{
    MarkMap marks;
    std::vector<std::pair<std::string, bool>> added;
    for (int i = 0; i < 5000; ++i) {
        std::string key = "s" + std::to_string(i * 7919 % 5000) + ".ks-page" + std::to_string(i % 13);
        if (i % 1000 == 0) key += std::string(200 + i / 100, static_cast<char>('\xe3' - i % 3)); // a long length
        added.emplace_back(key, i % 3 != 0);
        ASSERT_TRUE(marks.emplace(key, i % 3 != 0)) << i;
    }
    EXPECT_TRUE(marks.emplace("", false));
    added.emplace_back("", false);
    EXPECT_EQ(marks.size(), added.size());
    for (const auto& [key, mark] : added) {
        EXPECT_FALSE(marks.emplace(key, !mark));
        EXPECT_EQ(marks.find(key), mark) << key;
    }
    EXPECT_FALSE(marks.contains("s1.ks-page"));
    EXPECT_FALSE(marks.find("s0.ks-page0 ").has_value());

    std::sort(added.begin(), added.end());
    std::vector<std::pair<std::string, bool>> visited;
    marks.forEachInOrder([&visited](std::string_view key, bool mark) { visited.emplace_back(key, mark); });
    EXPECT_EQ(visited, added);

    marks.clear();
    EXPECT_TRUE(marks.empty());
    EXPECT_FALSE(marks.contains(""));
    EXPECT_TRUE(marks.emplace("a", true));
    EXPECT_EQ(marks.find("a"), true);
}

} // namespace mark_map_test
