// The story bot over a model of the whole flow chart: the 717 files in day
// order, a selection at every point the route tables name, two branches
// leaving the first route, and each route ending in its epilogues. Driven
// run by run as the game drives it, the bot must reach its goal.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "StoryBotFixture.h"
#include "game/app/gamedata/ScenarioName.h"

namespace mirel::app::debug {
namespace {

using namespace storybot;

constexpr std::int32_t kPrologue = 3;
constexpr std::int32_t kRunCap = 500;

// A selection: route, day, node and its option count (the highest position
// the route tables name there, plus one, at least 2).
struct Selection {
    std::int32_t route;
    std::int32_t day;
    std::int32_t node;
    std::int32_t options;
};
const std::vector<Selection> kSelections = {
    {kKestle, 1, 0, 2},  {kKestle, 1, 3, 2},   {kKestle, 1, 9, 3},  {kKestle, 2, 9, 2},  {kKestle, 2, 13, 2},
    {kKestle, 3, 3, 2},  {kKestle, 4, 6, 2},   {kKestle, 7, 2, 4},  {kKestle, 7, 11, 2}, {kKestle, 7, 18, 2},
    {kKestle, 9, 8, 2},  {kKestle, 10, 4, 2},  {kKestle, 11, 2, 3}, {kKestle, 11, 6, 2}, {kYunn, 3, 0, 2},
    {kYunn, 3, 3, 2},    {kYunn, 5, 0, 2},     {kYunn, 7, 4, 2},    {kYunn, 8, 2, 3},    {kYunn, 10, 0, 2},
    {kYunn, 14, 4, 2},   {kPelora, 5, 0, 3},   {kPelora, 5, 5, 2},  {kPelora, 5, 9, 2},  {kPelora, 5, 13, 2},
    {kPelora, 6, 5, 2},  {kPelora, 6, 6, 2},   {kPelora, 6, 22, 3}, {kPelora, 7, 6, 2},  {kPelora, 9, 12, 2},
    {kPelora, 13, 0, 2}, {kPelora, 16, 25, 2},
};

using Chapter = std::pair<std::int32_t, std::int32_t>;

// The model: each route's chapters in day order (epilogues as the last
// chapter), each chapter's files in index order, and a chapter's
// selections met after the file at position node % files.
class FlowModel {
public:
    FlowModel()
    {
        std::map<Chapter, std::map<std::int32_t, std::string>> files;
        for (const std::string& name : DebugStoryBot::scenarioNames()) {
            std::int32_t route = -1;
            std::int32_t day = -1;
            std::int32_t index = -1;
            EXPECT_TRUE(gamedata::parseScenarioNumbers(name, route, day, index)) << name;
            files[{route, day}][index] = name;
        }
        for (const auto& [chapter, byIndex] : files) {
            std::vector<std::string>& list = chapters_[chapter];
            for (const auto& entry : byIndex) {
                list.push_back(entry.second);
            }
        }
    }

    // One run from where the bot says, to the end of its route or until the
    // bot stops. Returns false when the bot ended the story.
    bool play(DebugStoryBot& bot, std::int32_t route, std::int32_t day, std::int32_t index, std::set<std::string>& met)
    {
        Chapter chapter{kPrologue, 1};
        std::size_t file = 0;
        if (route >= 0 && route != kPrologue && chapters_.contains({route, day})) {
            chapter = {route, day};
            const std::vector<std::string>& list = chapters_.at(chapter);
            const auto at = std::find(list.begin(), list.end(), routeFileName(route, day, index));
            file = at == list.end() ? 0 : static_cast<std::size_t>(at - list.begin());
        }
        std::map<std::string, std::int32_t> taken;
        while (true) {
            const std::vector<std::string>& list = chapters_.at(chapter);
            std::optional<Chapter> branch;
            for (; file < list.size() && !branch; ++file) {
                bot.passScenario(list[file]);
                if (!bot.continueInStory()) {
                    return false;
                }
                for (const Selection& selection : selectionsAfter(chapter, file)) {
                    const std::string name = chapterName(chapter.first, chapter.second);
                    const std::string key = name + "-" + std::to_string(selection.node);
                    met.insert(key);
                    std::int32_t position = -1;
                    bot.selectChoice(name + ".fcf", selection.node, selection.options, position);
                    EXPECT_GE(position, 0) << key;
                    taken[key] = position;
                    branch = branchTarget(chapter, selection.node, position, taken);
                    if (branch) {
                        break;
                    }
                }
            }
            file = 0;
            if (branch) {
                chapter = *branch;
                continue;
            }
            // The prologue leads into the first route; a route ends after
            // its last chapter, the epilogues.
            const auto next = chapters_.upper_bound(chapter);
            if (chapter.first == kPrologue) {
                chapter = {kKestle, 1};
            } else if (next != chapters_.end() && next->first.first == chapter.first) {
                chapter = next->first;
            } else {
                return true;
            }
        }
    }

private:
    std::vector<Selection> selectionsAfter(const Chapter& chapter, std::size_t file) const
    {
        std::vector<Selection> found;
        const std::size_t files = chapters_.at(chapter).size();
        for (const Selection& selection : kSelections) {
            if (Chapter{selection.route, selection.day} == chapter &&
                static_cast<std::size_t>(selection.node) % files == file) {
                found.push_back(selection);
            }
        }
        return found;
    }

    // Kestle day 3 node 3 option 0 enters yunn's day 3; kestle day 2 node
    // 13 option 1 after node 9 option 1 enters pelora's day 4.
    static std::optional<Chapter> branchTarget(const Chapter& chapter, std::int32_t node, std::int32_t position,
                                               const std::map<std::string, std::int32_t>& taken)
    {
        if (chapter == Chapter{kKestle, 3} && node == 3 && position == 0) {
            return Chapter{kYunn, 3};
        }
        const auto nine = taken.find(chapterName(kKestle, 2) + "-9");
        if (chapter == Chapter{kKestle, 2} && node == 13 && position == 1 && nine != taken.end() && nine->second == 1) {
            return Chapter{kPelora, 4};
        }
        return std::nullopt;
    }

    std::map<Chapter, std::vector<std::string>> chapters_;
};

TEST_F(StoryBot, ModelFlowReachesState8)
{
    DebugStoryBot& bot = start();
    sink_.clear();
    FlowModel model;
    std::set<std::string> met;
    std::int32_t runs = 0;
    std::vector<std::int32_t> states{bot.routeState()};
    while (runs < kRunCap && bot.continueAtTitle()) {
        std::int32_t route = -1;
        std::int32_t day = -1;
        std::int32_t index = -1;
        bot.pickStartScenario(route, day, index);
        ++runs;
        model.play(bot, route, day, index, met);
        if (bot.routeState() != states.back()) {
            states.push_back(bot.routeState());
        }
    }
    EXPECT_FALSE(bot.isActive()) << "goal not reached in " << runs << " runs, route state " << bot.routeState();
    EXPECT_EQ(bot.routeState(), 8);
    EXPECT_EQ(states.front(), 0);
    EXPECT_TRUE(std::is_sorted(states.begin(), states.end()));
    for (const Selection& selection : kSelections) {
        const std::string key = chapterName(selection.route, selection.day) + "-" + std::to_string(selection.node);
        EXPECT_TRUE(met.contains(key)) << key;
    }
    const std::vector<std::string> lines = botLines();
    EXPECT_EQ(lines.back(), "Bot Process Complete!");
    RecordProperty("runs", runs);
}

} // namespace
} // namespace mirel::app::debug
