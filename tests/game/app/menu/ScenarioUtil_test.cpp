// Scenario titles placed in the story (route, day from 1, index, the scene
// key of the title's row), rule order first; and the flowchart's key action
// look-ups.
#include "game/app/menu/ScenarioUtil.h"

#include <gtest/gtest.h>

#include <string>

#include "../gamedata/InstalledTable.h"
#include "game/app/gamedata/GameNames.h"
#include "game/app/input/GameInput.h"
#include "game/app/timeline/TimelineManager.h"

namespace dravel::test::menus::scenarioutil {
namespace {

namespace gamedata = mirel::app::gamedata;
namespace ScenarioUtil = mirel::app::menu::ScenarioUtil;
namespace GameNames = gamedata::GameNames;

// Builds story scene titles, parses them back to a route, day, index and scene key, and checks the
// numbers of the input action codes. The heroine words are read from the game's own name table
// through a pointer to member, so the titles follow that table instead of repeating its text. Two
// installed rows supply the scene keys that the parse can find. Every title is parsed once with a
// timeline manager and once without, and both must agree.
std::string heroine(int route, const char* GameNames::HeroineRoute::*word)
{
    return GameNames::heroineRoutes()[static_cast<std::size_t>(route)].*word;
}

TEST(ScenarioUtil, TitlesPlacedInRuleOrder)
{
    const std::string kestleEpilogue = heroine(0, &GameNames::HeroineRoute::epilogue);
    const std::string yunnSecond = heroine(1, &GameNames::HeroineRoute::secondEpilogue);
    // The epilogue rows name their scenes through their own scenario.
    const resident::InstalledTable rows{
        "timeline_data", &gamedata::ResidentEpkPacks::timelineData,
        std::string(dravel::epk::autogen::EpkTimelineData::kCanonicalHeader) + "1::15day_0route_00::" + kestleEpilogue +
            "::t::x::th::d::e::0::0::\n2::14day_1route_01::" + yunnSecond + "::t::x::th::d::e::1::0::\n"};
    // Stops here if the rows did not load, since the two epilogue titles could not get their keys.
    ASSERT_TRUE(rows.loaded());
    // A key of "kept" means the parse must leave the caller's key alone.
    struct Case {
        std::string title;
        bool found;
        int route, day, index;
        const char* key;
    };
    const std::string routeWord = heroine(1, &GameNames::HeroineRoute::routeWord);
    // Days in a key count from 0 and the parsed day from 1, so "15day_0route_00" gives day 16.
    // With a route word added, the epilogue title still gets its place but no longer matches the
    // row, so its key is kept. An unplaced title sets all three numbers to -1, while an empty one
    // sets just the route and leaves day and index at 7.
    const Case cases[] = {
        {"ラストエピソード", true, 4, 17, 0, "16day_4route_00"},
        {"プロローグ2日目", true, 3, 1, 2, "00day_3route_02"},
        {"プロローグ", true, 3, 1, 7, "kept"},
        {kestleEpilogue, true, 0, 16, 0, "15day_0route_00"},
        {kestleEpilogue + routeWord, true, 0, 16, 0, "kept"},
        {yunnSecond, true, 1, 15, 1, "14day_1route_01"},
        {heroine(1, &GameNames::HeroineRoute::epilogue), true, 1, 15, 0, "kept"},
        {routeWord + GameNames::dayNumeral(5) + std::string(GameNames::kDayWordEnd) + "-03", true, 1, 5, 3, "kept"},
        {"no rule places this", false, -1, -1, -1, "kept"},
        {"", false, -1, 7, 7, "kept"},
    };
    const mirel::app::timeline::TimelineManager given;
    for (const Case& c : cases) {
        // The cast gives both list entries one type, which the braced list needs.
        for (const mirel::app::timeline::TimelineManager* timeline :
             {&given, static_cast<const mirel::app::timeline::TimelineManager*>(nullptr)}) {
            std::string key = "kept";
            std::int32_t route = 7;
            std::int32_t day = 7;
            std::int32_t index = 7;
            EXPECT_EQ(ScenarioUtil::parseScenarioTitle(c.title, key, route, day, index, timeline), c.found) << c.title;
            EXPECT_EQ(route, c.route) << c.title;
            EXPECT_EQ(day, c.day) << c.title;
            EXPECT_EQ(index, c.index) << c.title;
            EXPECT_EQ(key, c.key) << c.title;
        }
    }
}

TEST(GameInput, ActionCodesAnswerTheirOwnNumber)
{
    namespace GameInput = mirel::app::input::GameInput;
    EXPECT_EQ(GameInput::actionCode0(), 0);
    EXPECT_EQ(GameInput::actionCode1(), 1);
    EXPECT_EQ(GameInput::actionCode2(), 2);
    EXPECT_EQ(GameInput::actionCode3(), 3);
    EXPECT_EQ(GameInput::actionCodeOf(30), -1) << "outside the action list";
}

} // namespace
} // namespace dravel::test::menus::scenarioutil
