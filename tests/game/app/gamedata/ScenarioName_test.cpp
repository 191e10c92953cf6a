// Scenario file names into route, day and index and back, and the titles the
// parser finds in the timeline table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ResidentDataFolder.h"
#include "dravel/fw/util/Language.h"
#include "game/app/gamedata/StoryScenario.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/ScenarioName.h"
#include "game/app/gamedata/TimelineIndex.h"

namespace scenario_name_test {

using mirel::app::gamedata::parseDayTitle;
using mirel::app::gamedata::parseScenarioName;
using mirel::app::gamedata::splitStringNonEmpty;
using mirel::app::gamedata::StoryScenario;

struct Parsed {
    bool result;
    std::int32_t route;
    std::int32_t day;
    std::int32_t index;
    std::string title;

    bool operator==(const Parsed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Parsed& p)
{
    return out << (p.result ? "true" : "false") << " " << p.route << "/" << p.day << "/" << p.index << " '" << p.title
               << "'";
}

// The parser's outputs with the numbers preset to -1 and the title to "kept".
Parsed parse(const std::string& name)
{
    Parsed p{false, -1, -1, -1, "kept"};
    p.result = parseScenarioName(name, p.title, p.route, p.day, p.index);
    return p;
}

TEST(ScenarioName, DayElevenBeforeDayOne)
{
    const struct {
        const char* name;
        std::int32_t day;
        std::int32_t index;
    } cases[] = {
        {"ユンルート十一日目-05.ks", 11, 5}, {"ユンルート十六日目-01.ks", 16, 1}, {"ユンルート一日目-02.ks", 1, 2},
        {"ユンルート十日目-03.ks", 10, 3},   {"ユンルート九日目-00.ks", 9, 0},    {"ユンルート十二日目", 12, -1},
        {"ユンルート-x.ks", -1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseDayTitle(c.name), std::make_pair(c.day, c.index)) << c.name;
        EXPECT_EQ(parse(c.name), (Parsed{true, 1, c.day, c.index, "kept"})) << c.name;
    }
}

TEST(ScenarioName, SplitDropsEmptyFields)
{
    using Fields = std::vector<std::string>;
    EXPECT_EQ(splitStringNonEmpty("a--b-", '-'), (Fields{"a", "b"}));
    EXPECT_EQ(splitStringNonEmpty("-a-", '-'), (Fields{"a"}));
    EXPECT_EQ(splitStringNonEmpty("abc", '-'), (Fields{"abc"}));
    EXPECT_EQ(splitStringNonEmpty("", '-'), Fields{});
    EXPECT_EQ(splitStringNonEmpty("---", '-'), Fields{});
    EXPECT_EQ(splitStringNonEmpty("0_11_5", '_'), (Fields{"0", "11", "5"}));
}

TEST(ScenarioName, RulesDecideInOrder)
{
    const struct {
        const char* name;
        Parsed expected;
    } cases[] = {
        {"ラストエピソード.ks", {true, 4, 17, 0, "kept"}},
        {"ケストルエピローグ.ks", {true, 0, 16, 0, "kept"}},
        // The second epilogues contain the first ones.
        {"ユンエピローグ2.ks", {true, 1, 15, 1, "kept"}},
        {"ユンエピローグ.ks", {true, 1, 15, 0, "kept"}},
        {"ペローラエピローグ2.ks", {true, 2, 17, 1, "kept"}},
        {"ペローラエピローグ.ks", {true, 2, 17, 0, "kept"}},
        {"ミニ劇場その1.ks", {true, 5, 1, 1, "kept"}},
        {"ミニ劇場その3.ks", {true, 5, 1, 3, "kept"}},
        {"フェニックヒントコーナーすぺしゃる.ks", {true, 5, 1, 4, "kept"}},
        // The last episode outranks every other word in the name.
        {"ユンエピローグ2ラストエピソード", {true, 4, 17, 0, "kept"}},
        {"プロローグ2日目.ks", {true, 3, 1, 2, "kept"}},
        // Only the ASCII digit counts; without it the index is left alone.
        {"プロローグ２日目.ks", {true, 3, 1, -1, "kept"}},
        {"ペローラルート十二日目-07.ks", {true, 2, 12, 7, "kept"}},
        {"ケストルルート二日目.ks", {true, 0, 2, -1, "kept"}},
        // A day word without a route word: false, day and index written.
        {"十一日目-05.ks", {false, -1, 11, 5, "kept"}},
        {"prologue-00.ks", {false, -1, -1, 0, "kept"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.name), c.expected) << c.name;
    }

    Parsed empty{true, 7, 8, 9, "kept"};
    empty.result = parseScenarioName("", empty.title, empty.route, empty.day, empty.index);
    EXPECT_EQ(empty, (Parsed{false, -1, 8, 9, "kept"}));
}

// Every file name the builder makes parses back to its numbers (the prologue
// and the extras, built for any day, with day 1); combinations without a file
// leave the output alone.
TEST(ScenarioName, SpecialNamesParseBack)
{
    int built = 0;
    for (std::int32_t route = -1; route <= 6; ++route) {
        for (std::int32_t day = -1; day <= 18; ++day) {
            for (std::int32_t index = -1; index <= 5; ++index) {
                std::string name = "untouched";
                if (!StoryScenario::getSpecialScenarioName(route, day, index, name)) {
                    EXPECT_EQ(name, "untouched") << route << "/" << day << "/" << index;
                    continue;
                }
                ++built;
                const std::int32_t expectedDay = route == 3 || route == 5 ? 1 : day;
                EXPECT_EQ(parse(name), (Parsed{true, route, expectedDay, index, "kept"})) << name;
            }
        }
    }
    // Routes 0 to 2: days 1 to 16 with indexes 0 to 5 (the epilogues of days
    // 16 and 15 among them) and pelora's two of day 17; the prologue days, the
    // mini theatres and the special on every day; the last episode.
    EXPECT_EQ(built, 3 * 16 * 6 + 2 + 20 * 3 + 20 * 4 + 1);

    std::string name;
    ASSERT_TRUE(StoryScenario::getSpecialScenarioName(1, 15, 2, name));
    EXPECT_EQ(name, "ユンルート十五日目-02.ks");
    ASSERT_TRUE(StoryScenario::getSpecialScenarioName(0, 16, 1, name));
    EXPECT_EQ(name, "ケストルルート十六日目-01.ks");
    EXPECT_FALSE(StoryScenario::getSpecialScenarioName(2, 17, 2, name));
    EXPECT_FALSE(StoryScenario::getSpecialScenarioName(0, 0, 0, name));
}

TEST(ScenarioName, TitlesFromTimelineRows)
{
    using mirel::app::gamedata::ResidentEpk;
    dravel::test::resident::ResidentDataFolder folder;
    dravel::fw::setLanguage(0);
    ResidentEpk resident;
    ResidentEpk::setInstance(&resident);
    ASSERT_TRUE(dravel::test::resident::pollUntilDone(resident, 0));

    const struct {
        const char* name;
        const char* title;
    } cases[] = {
        {"ラストエピソード.ks", "title_le"},          // by the label 16day_4route_00
        {"プロローグ2日目.ks", "title_p2"},           // by the label 00day_3route_02
        {"プロローグ3日目.ks", "kept"},               // its label has no row
        {"ユンエピローグ2sub.ks", "title_yunn_epi2"}, // by name, ".ks" and "sub" removed
        {"ミニ劇場その3.ks", "title_mini_3"},         // the first of two rows of the file
        {"ミニ劇場その2.ks", "kept"},                 // no row of the file
        {"ユンルート一日目-00.ks", "kept"},           // route files take no title
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.name).title, c.title) << c.name;
    }
    ResidentEpk::setInstance(nullptr);
}

// The titles by scenario name look in an index of the timeline table that is
// made once for each table loaded, not once for each name.
TEST(ScenarioName, TimelineIndexedOncePerTable)
{
    using mirel::app::gamedata::ResidentEpk;
    using mirel::app::gamedata::TimelineIndex;
    dravel::test::resident::ResidentDataFolder folder;
    dravel::fw::setLanguage(0);
    ResidentEpk resident;
    ResidentEpk::setInstance(&resident);
    ASSERT_TRUE(dravel::test::resident::pollUntilDone(resident, 0));

    const std::size_t before = TimelineIndex::indexCount();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(parse("ユンエピローグ2sub.ks").title, "title_yunn_epi2");
        EXPECT_EQ(parse("ミニ劇場その3.ks").title, "title_mini_3");
        EXPECT_EQ(parse("ミニ劇場その2.ks").title, "kept");
    }
    EXPECT_EQ(TimelineIndex::indexCount(), before + 1);

    // A reloaded table is indexed again, once.
    ASSERT_EQ(resident.loadEpk("timeline_data", resident.packs().timelineData, {}), ResidentEpk::kLoaded);
    EXPECT_EQ(parse("ユンエピローグ2sub.ks").title, "title_yunn_epi2");
    EXPECT_EQ(parse("ミニ劇場その3.ks").title, "title_mini_3");
    EXPECT_EQ(TimelineIndex::indexCount(), before + 2);
    ResidentEpk::setInstance(nullptr);
}

} // namespace scenario_name_test
