// The story bot's choice policy: keys, route direction, exploration and the
// answer at an exhausted point.
#include <algorithm>
#include <string>
#include <vector>

#include "StoryBotFixture.h"

namespace mirel::app::debug {
namespace {

using namespace storybot;

class StoryBotChoice : public StoryBot {
protected:
    std::int32_t select(DebugStoryBot& bot, std::int32_t route, std::int32_t day, std::int32_t node, std::int32_t count)
    {
        std::int32_t position = -7;
        EXPECT_TRUE(bot.selectChoice(chapterName(route, day) + ".fcf", node, count, position));
        return position;
    }
};

TEST(StoryBotChoiceKey, FirstPieceAndNode)
{
    const struct {
        const char* flow;
        std::int32_t node;
        const char* key;
    } cases[] = {
        {"prologue.fcf", 3, "prologue-3"},  {"chapter.a.fcf", -12, "chapter--12"},
        {"..chapter.fcf", 0, "chapter-0"},  {"", 5, "-5"},
        {"...", 2147483647, "-2147483647"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DebugStoryBot::makeChoiceKey(c.flow, c.node), c.key) << c.flow;
    }
}

TEST_F(StoryBotChoice, ExploresOneUntakenOptionARun)
{
    readAllBut({});
    DebugStoryBot& bot = start();
    sink_.clear();
    bot.passScenario(routeFileName(kYunn, 4, 2));
    // Outside route direction: 0 first, then each untaken option in turn.
    EXPECT_EQ(select(bot, kYunn, 4, 7, 3), 0);
    EXPECT_EQ(select(bot, kYunn, 4, 7, 3), 1);
    // A new count keeps the taken options.
    EXPECT_EQ(select(bot, kYunn, 4, 7, 4), 2);
    EXPECT_EQ(select(bot, kYunn, 4, 7, 4), 3);
    const DebugStoryBot::ChoiceRecord& record = bot.choices().front();
    EXPECT_EQ(record.key, chapterName(kYunn, 4) + "-7");
    EXPECT_EQ(record.count, 4);
    EXPECT_EQ(record.taken, 0xFu);
    EXPECT_EQ(record.scenario, routeFileName(kYunn, 4, 2));
    EXPECT_FALSE(record.routed);
    const std::string key = record.key;
    EXPECT_EQ(botLines(),
              (std::vector<std::string>{"Pass Scenario(" + routeFileName(kYunn, 4, 2) + ")", "Select first on " + key,
                                        "Select not read pos(1) on " + key, "Select not read pos(2) on " + key,
                                        "Select not read pos(3) on " + key}));

    // More options than the record tracks: those from 32 on count as taken.
    EXPECT_EQ(select(bot, kYunn, 5, 1, 40), 0);
    for (std::int32_t option = 1; option < 32; ++option) {
        ASSERT_EQ(select(bot, kYunn, 5, 1, 40), option);
    }
    EXPECT_EQ(select(bot, kYunn, 5, 1, 40), 39) << "exhausted: the last option";
    EXPECT_EQ(bot.choices().back().taken, 0xFFFFFFFFu);
}

TEST_F(StoryBotChoice, AvoidTableSmallestFree)
{
    const struct {
        std::int32_t route;
        std::int32_t day;
        std::int32_t node;
        std::int32_t count;
        std::int32_t answer;
        bool lower;
    } cases[] = {
        // Avoided 0 and 1 of three: 2; of two: both avoided, the last.
        {kKestle, 15, 4, 3, 2, false},
        {kKestle, 15, 7, 2, 1, false},
        // Avoided 0 only: 1.
        {kYunn, 8, 0, 3, 1, false},
        // Pelora 6-5 avoids 1 and 2: 0 is free.
        {kPelora, 6, 5, 3, 0, false},
        // The key kestle 11-1 is a part of the entries 11-12 and 11-16:
        // their position 0 is avoided.
        {kKestle, 11, 1, 2, 1, false},
        // Nothing to avoid: the last option, logged as the lower one.
        {kYunn, 4, 1, 3, 2, true},
        // No options: -1, which applies no choice.
        {kYunn, 4, 2, 0, -1, true},
    };
    readAllBut({});
    for (const auto& c : cases) {
        const std::string key = chapterName(c.route, c.day) + "-" + std::to_string(c.node);
        SCOPED_TRACE(key);
        DebugStoryBot& bot = start();
        for (std::int32_t option = 0; option < std::max(c.count, 1); ++option) {
            select(bot, c.route, c.day, c.node, c.count);
        }
        sink_.clear();
        EXPECT_EQ(select(bot, c.route, c.day, c.node, c.count), c.answer);
        std::vector<std::string> expected;
        if (c.lower) {
            expected.push_back("Select lower pos(" + std::to_string(c.answer) + ") on " + key);
        }
        expected.push_back("Select pos(" + std::to_string(c.answer) + ") on " + key);
        EXPECT_EQ(botLines(), expected);
        EXPECT_EQ(bot.choices().size(), 1u);
    }
}

TEST_F(StoryBotChoice, RoutedMarksTaken)
{
    // State 1 (kestle nearly read, its last key scenario not) routes kestle
    // 1-9 to 1 and 7-2 to 3.
    readAllBut({routeFileName(kKestle, 15, 24)});
    DebugStoryBot& bot = start();
    ASSERT_EQ(bot.routeState(), 1);
    bot.passScenario(routeFileName(kKestle, 7, 0));
    const std::string key = chapterName(kKestle, 7) + "-2";
    EXPECT_EQ(bot.findRoutePosition(key), 3);
    EXPECT_EQ(bot.findRoutePosition(chapterName(kKestle, 7) + "-3"), -1);
    sink_.clear();
    EXPECT_EQ(select(bot, kKestle, 7, 2, 4), 3);
    EXPECT_EQ(select(bot, kKestle, 7, 2, 5), 3);
    const DebugStoryBot::ChoiceRecord& record = bot.choices().front();
    EXPECT_TRUE(record.routed);
    EXPECT_EQ(record.taken, 1u << 3);
    EXPECT_EQ(record.count, 5);
    EXPECT_EQ(botLines(), (std::vector<std::string>{"Select first on " + key, "Select for Route pos(3) on " + key,
                                                    "Select for Route pos(3) on " + key}));
    // A routed point is not where the next run starts.
    std::int32_t route = -1;
    std::int32_t day = -1;
    std::int32_t index = -1;
    bot.pickStartScenario(route, day, index);
    EXPECT_EQ(route, -1);

    // Reading the key scenario moves on to state 2; 7-2 is explored then,
    // skipping its route-directed option.
    bot.passScenario(routeFileName(kKestle, 15, 24));
    ASSERT_EQ(bot.routeState(), 2);
    EXPECT_EQ(bot.findRoutePosition(key), -1);
    EXPECT_EQ(select(bot, kKestle, 7, 2, 5), 0);
    EXPECT_EQ(select(bot, kKestle, 7, 2, 5), 1);
    EXPECT_EQ(select(bot, kKestle, 7, 2, 5), 2);
    EXPECT_EQ(select(bot, kKestle, 7, 2, 5), 4);
    EXPECT_FALSE(bot.choices().front().routed);
}

} // namespace
} // namespace mirel::app::debug
