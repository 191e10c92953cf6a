/*
 * Pins the sorted table of scene keys and the lookup that turns a key into its position in it. One
 * test proves the size, the shape of the keys and their strict order, and the other fixes known
 * positions and strings that must miss, so a row added or removed shows up in both.
 */
#include "game/app/timeline/FlowSceneOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

using mirel::app::timeline::FLOW_SCENE_ORDER;
using mirel::app::timeline::flowSceneIndex;

// The length test comes first and stops the chain, so no digit is read past the end of a short
// key. Comparing fixed-width digits as text gives the numeric order: "09" <= "16" holds, "17"
// fails.
bool isSceneKey(std::string_view key)
{
    const auto digit = [&](std::size_t at) { return std::isdigit(static_cast<unsigned char>(key[at])) != 0; };
    return key.size() == 15 && digit(0) && digit(1) && key.substr(2, 4) == "day_" && digit(6) &&
           key.substr(7, 6) == "route_" && digit(13) && digit(14) && key[6] <= '4' && key.substr(0, 2) <= "16" &&
           key.substr(13, 2) <= "42";
}

TEST(FlowSceneOrder, KeysAreDistinctSceneKeysInTextOrder)
{
    ASSERT_EQ(FLOW_SCENE_ORDER.size(), 716u);
    EXPECT_TRUE(std::all_of(FLOW_SCENE_ORDER.begin(), FLOW_SCENE_ORDER.end(), isSceneKey));
    // The predicate finds the first neighbours that are equal or falling, so reaching the end
    // proves a strict order and rules out duplicates too.
    EXPECT_TRUE(std::adjacent_find(FLOW_SCENE_ORDER.begin(), FLOW_SCENE_ORDER.end(),
                                   [](std::string_view a, std::string_view b) { return a >= b; }) ==
                FLOW_SCENE_ORDER.end());
    EXPECT_EQ(FLOW_SCENE_ORDER.front(), "00day_0route_00");
    EXPECT_EQ(FLOW_SCENE_ORDER.back(), "16day_4route_00");
}

TEST(FlowSceneOrder, IndexOfKey)
{
    const struct {
        std::string_view key;
        int index;
    } cases[] = {
        {"00day_0route_00", 0},   {"00day_0route_09", 8}, // after 00-07; 08 is no scene
        {"00day_3route_01", 14},  {"01day_0route_00", 17},
        {"16day_4route_00", 715}, {"00day_0route_08", -1},
        {"07day_0route_00", -1}, // route 0 has no day 7
        {"03day_2route_11x", -1}, {"", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(flowSceneIndex(c.key), c.index) << c.key;
    }
    // A round trip: the index found for a key must lead back to that key.
    EXPECT_EQ(FLOW_SCENE_ORDER[static_cast<std::size_t>(flowSceneIndex("08day_2route_41"))], "08day_2route_41");
}

} // namespace
