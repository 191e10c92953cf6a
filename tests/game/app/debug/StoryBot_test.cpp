// The story bot: its settings, scenario list, route state and where each run
// starts.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "../gamedata/InstalledTable.h"
#include "StoryBotFixture.h"
#include "dravel/epk/autogen/TIMELINE_DATA.h"

namespace mirel::app::debug {
namespace {

using namespace storybot;

TEST_F(StoryBot, ScenarioListIsFixedAndOrderedByBytes)
{
    const std::vector<std::string>& names = DebugStoryBot::scenarioNames();
    ASSERT_EQ(names.size(), 717u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    const auto countOf = [&](const std::string& word) {
        return std::count_if(names.begin(), names.end(),
                             [&](const std::string& name) { return name.find(word) != std::string::npos; });
    };
    // Route totals plus their epilogues; the prologue's three days.
    EXPECT_EQ(countOf(routeWord(kKestle)), 227 + 1);
    EXPECT_EQ(countOf(routeWord(kYunn)), 202 + 2);
    EXPECT_EQ(countOf(routeWord(kPelora)), 280 + 2);
    EXPECT_EQ(countOf("プロローグ"), 3);
    for (const std::string& name : {routeFileName(kKestle, 1, 9), routeFileName(kYunn, 14, 37),
                                    routeFileName(kPelora, 9, 41), std::string("プロローグ3日目.ks")}) {
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), name)) << name;
    }
    for (const std::string& name :
         {routeFileName(kKestle, 1, 8), routeFileName(kKestle, 8, 0), routeFileName(kPelora, 9, 31)}) {
        EXPECT_FALSE(std::binary_search(names.begin(), names.end(), name)) << name;
    }

    // The list takes the system's read marks; names beyond it count as read.
    root_.system.readmap.emplace(routeFileName(kKestle, 1, 0), true);
    root_.system.readmap.emplace("other.ks", true);
    DebugStoryBot& bot = start();
    sink_.clear();
    EXPECT_EQ(bot.readMap().size(), 717u);
    EXPECT_TRUE(bot.isRead(routeFileName(kKestle, 1, 0)));
    EXPECT_FALSE(bot.isRead(routeFileName(kKestle, 1, 1)));
    EXPECT_TRUE(bot.isRead("other.ks"));
    EXPECT_EQ(botLines(), std::vector<std::string>{"cannot detect scenario(other.ks)"});
}

// The names of one route day are exactly those its row of the bot's table
// gives, as many as it gives: the table's ranges must outlive the table's
// construction (they once were std::initializer_list members whose backing
// arrays died with it, and a GCC build read garbage bounds from them). The
// expectation is written out here, apart from the table.
TEST_F(StoryBot, ScenarioNamesOutliveTheirTable)
{
    struct Case {
        std::int32_t route;
        std::int32_t day;
        std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
        std::size_t count;
    };
    const Case cases[] = {
        {kKestle, 1, {{0, 7}, {9, 9}, {11, 15}}, 14},
        {kKestle, 7, {{0, 8}, {12, 25}, {27, 29}}, 26},
        // No row: the bot reads no file of the day.
        {kKestle, 8, {}, 0},
        {kKestle, 15, {{0, 25}}, 26},
        {kYunn, 2, {}, 0},
        {kYunn, 5, {{0, 6}, {9, 18}, {20, 27}}, 25},
        {kYunn, 14, {{0, 29}, {31, 37}}, 37},
        {kPelora, 9, {{0, 6}, {8, 9}, {11, 30}, {32, 41}}, 39},
        {kPelora, 16, {{0, 24}}, 25},
    };
    const std::vector<std::string>& names = DebugStoryBot::scenarioNames();
    for (const Case& c : cases) {
        const std::string chapter = chapterName(c.route, c.day) + "-";
        SCOPED_TRACE(chapter);
        std::vector<std::string> expected;
        for (const auto& [first, last] : c.ranges) {
            for (std::int32_t index = first; index <= last; ++index) {
                expected.push_back(routeFileName(c.route, c.day, index));
            }
        }
        ASSERT_EQ(expected.size(), c.count);
        std::vector<std::string> built;
        std::copy_if(names.begin(), names.end(), std::back_inserter(built),
                     [&](const std::string& name) { return name.starts_with(chapter); });
        EXPECT_EQ(built.size(), c.count);
        EXPECT_EQ(built, expected);
    }
    // The whole list: the three prologue days, five epilogues and the route
    // files of the table's rows, each once.
    EXPECT_EQ(names.size(), 717u);
}

TEST_F(StoryBot, SettingsRanges)
{
    struct Case {
        const char* keys;
        std::int32_t speed;
        std::int32_t textSpeed;
        std::int32_t goal;
        bool movie;
        bool bonus;
        bool readSkip;
    };
    const Case cases[] = {
        // Nothing given: the values at creation.
        {"", 5, 10, 1, true, false, true},
        {"story_bot_speed_type: 3\nstory_bot_goal_mode: 0\n", 3, 10, 0, true, false, true},
        {"story_bot_speed_type: 9\nstory_bot_goal_mode: 2\n", 0, 10, 0, true, false, true},
        {"story_bot_speed_type: -1\nstory_bot_goal_mode: -1\n", 0, 10, 0, true, false, true},
        // Empty values leave the fields; other words give the getter's default.
        {"story_bot_speed_type:\nstory_bot_text_speed:\nstory_bot_skip_movie:\n", 5, 10, 1, true, false, true},
        {"story_bot_speed_type: fast\nstory_bot_skip_movie: maybe\n", 0, 10, 1, false, false, true},
        {"story_bot_text_speed: -7\nstory_bot_skipp_brummel: on\nstory_bot_readskip: off\n", 5, -7, 1, true, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const DebugStoryBot* bot = dravel::test::startStoryBot(c.keys);
        ASSERT_NE(bot, nullptr);
        EXPECT_TRUE(bot->isActive());
        EXPECT_EQ(bot->speedType(), c.speed);
        EXPECT_EQ(bot->textSpeed(), c.textSpeed);
        EXPECT_EQ(bot->goalMode(), c.goal);
        EXPECT_EQ(bot->skipMovie(), c.movie);
        EXPECT_EQ(bot->skipBonus(), c.bonus);
        EXPECT_EQ(bot->readSkip(), c.readSkip);
        EXPECT_FALSE(bot->skipStaffRoll());
        EXPECT_FALSE(bot->allSkip());
        dravel::test::stopStoryBot();
    }
    // Without the switch no bot is made.
    ASSERT_TRUE(dravel::fw::util::DravelConfig::load("zym2 {\nenable_story_bot: off\n}\n"));
    EXPECT_EQ(DebugStoryBot::create(), nullptr);
    EXPECT_EQ(DebugStoryBot::instance(), nullptr);
    dravel::fw::util::DravelConfig::unload();
}

TEST_F(StoryBot, InitRouteStateRules)
{
    const std::string kestleLast = routeFileName(kKestle, 15, 24);
    const std::string yunnLast = routeFileName(kYunn, 14, 15);
    const std::string peloraLast = routeFileName(kPelora, 16, 12);
    const std::string yunn = routeWord(kYunn);
    const std::string pelora = routeWord(kPelora);
    const std::string kestleDay7 = chapterName(kKestle, 7) + "-";
    const std::string kestleDay12 = chapterName(kKestle, 12) + "-0";
    struct Case {
        std::vector<std::string> unread;
        std::int32_t state;
        // Lines naming unread files (the nearly-read tests that ran).
        std::size_t notReadLines;
    };
    const Case cases[] = {
        // Kestle not nearly read (26 unread): nothing changes, nothing logged
        // beyond the test's own lines.
        {{kestleDay7}, 0, 26},
        // 19 unread (day 12's 00-09 and kestle 7-00..08) is nearly read.
        {{kestleDay12, chapterName(kKestle, 7) + "-0"}, 0, 19},
        {{kestleLast}, 1, 1},
        {{yunn}, 2, 204},
        {{yunnLast}, 3, 1},
        {{pelora}, 4, 282},
        {{peloraLast}, 5, 1},
        {{routeFileName(kPelora, 6, 10)}, 6, 1},
        {{routeFileName(kPelora, 10, 21)}, 6, 1},
        // Everything read: state 0 stays, without an init line.
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unread.empty() ? std::string("all read") : c.unread.front());
        root_.system.readmap.clear();
        readAllBut(c.unread);
        sink_.clear();
        const DebugStoryBot& bot = start();
        EXPECT_EQ(bot.routeState(), c.state);
        const std::vector<std::string> lines = botLines();
        const auto notRead = std::count_if(lines.begin(), lines.end(),
                                           [](const std::string& line) { return line.ends_with(" is not read"); });
        EXPECT_EQ(static_cast<std::size_t>(notRead), c.notReadLines);
        const bool logged =
            std::find(lines.begin(), lines.end(), "route state init " + std::to_string(c.state)) != lines.end();
        EXPECT_EQ(logged, c.state != 0);
    }
}

// A game whose data holds a part of the story: the bot counts the unread as before, but names only the
// files the game's timeline lists (the sample's would be hundreds of files that do not exist).
TEST_F(StoryBot, UnreadNamesAreTheFilesTheGameLists)
{
    const std::string listed[] = {routeFileName(kKestle, 7, 0), routeFileName(kKestle, 7, 13)};
    std::string rows(dravel::epk::autogen::EpkTimelineData::kCanonicalHeader);
    for (std::size_t i = 0; i < std::size(listed); ++i) {
        const std::string file = listed[i].substr(0, listed[i].size() - 3);
        rows += std::to_string(i + 1) + "::07day_0route_0" + std::to_string(i) + "::" + file +
                "::t::x::th::d::" + file + "::0::0::\n";
    }
    dravel::test::resident::InstalledTable timeline{"timeline_data", &gamedata::ResidentEpkPacks::timelineData, rows};
    ASSERT_TRUE(timeline.loaded());

    readAllBut({chapterName(kKestle, 7) + "-"});
    const DebugStoryBot& bot = start();
    EXPECT_EQ(bot.routeState(), 0); // 26 unread: not nearly read, as without the table
    std::vector<std::string> named = botLines();
    std::erase_if(named, [](const std::string& line) { return !line.ends_with(" is not read"); });
    EXPECT_EQ(named, (std::vector<std::string>{listed[0] + " is not read", listed[1] + " is not read"}));
}

TEST_F(StoryBot, SameRunNeedsSameOrder)
{
    // Kestle stays far from read: the route state stays 0.
    readAllBut({chapterName(kKestle, 7) + "-"});
    DebugStoryBot& bot = start();
    const std::string a = routeFileName(kKestle, 1, 0);
    const std::string b = routeFileName(kKestle, 1, 1);
    const auto run = [&](const std::vector<std::string>& files) {
        for (const std::string& file : files) {
            bot.passScenario(file);
        }
        std::int32_t route = 7;
        std::int32_t day = 7;
        std::int32_t index = 7;
        EXPECT_TRUE(bot.pickStartScenario(route, day, index));
        // No choice point met yet: every run starts from the beginning.
        EXPECT_EQ(route, -1);
        EXPECT_EQ(day, -1);
        EXPECT_EQ(index, -1);
        return bot.sameRun();
    };
    EXPECT_FALSE(run({}));
    EXPECT_FALSE(run({}));
    EXPECT_FALSE(run({a, b}));
    EXPECT_TRUE(run({a, b}));
    EXPECT_EQ(bot.lastPassed(), (std::vector<std::string>{a, b}));
    EXPECT_TRUE(bot.passed().empty());
    EXPECT_FALSE(run({b, a}));
    EXPECT_FALSE(run({b, a, a}));
    EXPECT_FALSE(run({b, a}));

    // Only a new file logs its first reading; names beyond the list pass too.
    sink_.clear();
    const std::string fresh = routeFileName(kKestle, 7, 0);
    bot.passScenario(a);
    bot.passScenario("extra.ks");
    EXPECT_EQ(bot.scenario(), "extra.ks");
    bot.passScenario(fresh);
    std::vector<std::string> lines = botLines();
    std::erase_if(lines, [](const std::string& line) { return line.ends_with(" is not read"); });
    EXPECT_EQ(lines, (std::vector<std::string>{"Pass Scenario(" + a + ")", "Pass Scenario(extra.ks)",
                                               "Read New Scenario(" + fresh + ")", "Pass Scenario(" + fresh + ")"}));
    EXPECT_EQ(bot.passed().back(), fresh);
}

TEST_F(StoryBot, PickStartWalksBackUnrouted)
{
    const auto pick = [](DebugStoryBot& bot, std::int32_t route = 9, std::int32_t day = 9, std::int32_t index = 9) {
        bot.pickStartScenario(route, day, index);
        return std::vector<std::int32_t>{route, day, index};
    };
    const auto choose = [](DebugStoryBot& bot, const std::string& scenario, std::int32_t route, std::int32_t day,
                           std::int32_t node, std::int32_t count) {
        bot.passScenario(scenario);
        std::int32_t position = -1;
        bot.selectChoice(chapterName(route, day) + ".fcf", node, count, position);
        return position;
    };

    // Fewer than three prologue files read: always the first prologue file,
    // and the run's list keeps growing.
    readAllBut({"プロローグ2", routeWord(kKestle)});
    {
        DebugStoryBot& bot = start();
        choose(bot, routeFileName(kKestle, 1, 0), kKestle, 1, 5, 2);
        EXPECT_EQ(pick(bot), (std::vector<std::int32_t>{3, 1, 1}));
        bot.passScenario(routeFileName(kKestle, 1, 1));
        EXPECT_EQ(bot.passed().size(), 2u);
        EXPECT_TRUE(bot.lastPassed().empty());
    }

    root_.system.readmap.clear();
    readAllBut({routeWord(kKestle)});
    DebugStoryBot& bot = start();
    // A point with an untaken option, then a routed one (kestle 1-9 in state
    // 0) and an exhausted one met later: the walk goes back to the first.
    EXPECT_EQ(choose(bot, routeFileName(kKestle, 2, 3), kKestle, 2, 4, 2), 0);
    EXPECT_EQ(choose(bot, routeFileName(kKestle, 3, 0), kKestle, 1, 9, 3), 0);
    EXPECT_EQ(choose(bot, routeFileName(kKestle, 4, 5), kKestle, 4, 2, 1), 0);
    sink_.clear();
    EXPECT_EQ(pick(bot), (std::vector<std::int32_t>{kKestle, 2, 3}));
    EXPECT_EQ(botLines(),
              std::vector<std::string>{"detect last scenario info (0, 2, 3), key = " + chapterName(kKestle, 2) + "-4"});

    // Once it is exhausted too, a record whose scenario does not parse is
    // passed over, and the parser's values stay.
    EXPECT_EQ(choose(bot, routeFileName(kKestle, 2, 3), kKestle, 2, 4, 2), 1);
    EXPECT_EQ(choose(bot, "nowhere.ks", kKestle, 5, 1, 2), 0);
    const std::vector<std::int32_t> partial = pick(bot);
    EXPECT_EQ(partial.front(), -1);
    EXPECT_FALSE(botLines().back().starts_with("detect"));

    // From route state 4 a run that ended in the two pelora scenes starts at
    // pelora day 5.
    root_.system.readmap.clear();
    readAllBut({routeWord(kPelora)});
    DebugStoryBot& third = start();
    ASSERT_EQ(third.routeState(), 4);
    for (const std::string& last : {chapterName(kPelora, 7) + "-05.ks", chapterName(kPelora, 8) + "-23.ks"}) {
        choose(third, routeFileName(kPelora, 4, 0), kPelora, 4, 1, 2);
        third.passScenario(last);
        EXPECT_EQ(pick(third), (std::vector<std::int32_t>{kPelora, 5, 0})) << last;
    }
    // Every point exhausted: the values that came in stay.
    third.passScenario(routeFileName(kPelora, 8, 22));
    EXPECT_EQ(pick(third), (std::vector<std::int32_t>{9, 9, 9}));
}

TEST_F(StoryBot, GoalStopsTheBotAtTitleOrInStory)
{
    // Goal mode 0 with everything read: the first title call stops the bot.
    readAllBut({});
    DebugStoryBot& bot = start("story_bot_goal_mode: 0\n");
    EXPECT_FALSE(bot.continueAtTitle());
    EXPECT_FALSE(bot.isActive());
    EXPECT_EQ(DebugStoryBot::running(), nullptr);
    EXPECT_EQ(botLines().back(), "Bot Process Complete!");

    // Goal mode 1: state 8 is reached by passing the last key scenario, and
    // the next story frame logs every unread name and stops.
    root_.system.readmap.clear();
    readAllBut({routeFileName(kPelora, 10, 21), chapterName(kYunn, 3) + "-0"});
    DebugStoryBot& last = start("story_bot_text_speed: 3\n");
    ASSERT_EQ(last.routeState(), 6);
    root_.config.autotextskip = true;
    EXPECT_TRUE(last.continueAtTitle());
    EXPECT_FALSE(root_.config.autotextskip);
    EXPECT_EQ(root_.config.fontspeed, 3.0f);
    last.passScenario(routeFileName(kPelora, 10, 20));
    EXPECT_EQ(last.routeState(), 7);
    EXPECT_TRUE(last.continueInStory());
    last.passScenario(routeFileName(kPelora, 10, 21));
    EXPECT_EQ(last.routeState(), 8);
    sink_.clear();
    EXPECT_FALSE(last.continueInStory());
    std::vector<std::string> expected;
    for (const std::int32_t index : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
        expected.push_back(routeFileName(kYunn, 3, index) + " is not read");
    }
    expected.push_back("Bot Process Complete!");
    EXPECT_EQ(botLines(), expected);
    EXPECT_EQ(DebugStoryBot::running(), nullptr);
}

TEST_F(StoryBot, UnreadSkipPlaysOutTheRoutesEnds)
{
    EXPECT_TRUE(DebugStoryBot::playsOutUnread(chapterName(kYunn, 14) + "-16.ks"));
    EXPECT_TRUE(DebugStoryBot::playsOutUnread(chapterName(kPelora, 16) + "-9"));
    EXPECT_FALSE(DebugStoryBot::playsOutUnread(chapterName(kPelora, 16) + "-09.ks"));
    EXPECT_FALSE(DebugStoryBot::playsOutUnread(chapterName(kKestle, 15) + "-01.ks"));
}

} // namespace
} // namespace mirel::app::debug
