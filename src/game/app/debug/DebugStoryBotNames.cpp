// The story bot's fixed list of scenario files: the prologue, the route
// files of every route and day it reads, and the epilogues.
#include "game/app/debug/DebugStoryBotNames.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "game/app/debug/DebugStoryBot.h"
#include "game/app/gamedata/GameNames.h"

namespace mirel::app::debug {
namespace storybot {
namespace {

namespace names = gamedata::GameNames;

// The indices of one route day, as inclusive ranges. The row owns them: a
// std::initializer_list member would point at a backing array that ends
// with the table's initialiser, before the first row is read.
struct RouteDay {
    // An index into heroineRoutes(), one of the constants kKestle, kYunn and kPelora.
    std::int32_t route;
    std::int32_t day;
    // Both ends belong to the range, so a lone index is written twice, as in {9, 9}.
    std::vector<std::pair<std::int32_t, std::int32_t>> indices;
};

const std::vector<RouteDay>& routeDays()
{
    // Gaps between ranges are indices that are not listed, and a day without a row, such as day 8
    // of kKestle, contributes nothing. The first row gives 8 + 1 + 5 = 14 names; the rows of the
    // three routes give 227, 202 and 280, together 709. Changing a range changes the total that
    // the header states.
    static const std::vector<RouteDay> kDays = {
        {kKestle, 1, {{0, 7}, {9, 9}, {11, 15}}},
        {kKestle, 2, {{0, 1}, {3, 10}, {13, 16}}},
        {kKestle, 3, {{0, 2}, {4, 12}, {16, 19}}},
        {kKestle, 4, {{0, 12}, {15, 15}, {18, 18}}},
        {kKestle, 5, {{0, 0}, {4, 12}, {14, 14}}},
        {kKestle, 6, {{0, 1}, {3, 10}, {12, 15}}},
        {kKestle, 7, {{0, 8}, {12, 25}, {27, 29}}},
        {kKestle, 9, {{0, 12}, {14, 17}}},
        {kKestle, 10, {{0, 7}, {9, 10}}},
        {kKestle, 11, {{0, 14}, {16, 21}}},
        {kKestle, 12, {{0, 15}}},
        {kKestle, 13, {{0, 9}, {11, 16}}},
        {kKestle, 14, {{0, 0}, {2, 4}, {6, 12}}},
        {kKestle, 15, {{0, 25}}},
        {kYunn, 3, {{0, 7}, {9, 12}}},
        {kYunn, 4, {{0, 7}, {9, 12}}},
        {kYunn, 5, {{0, 6}, {9, 18}, {20, 27}}},
        {kYunn, 6, {{0, 6}, {8, 14}}},
        {kYunn, 7, {{0, 9}, {11, 12}}},
        {kYunn, 8, {{0, 6}, {8, 12}}},
        {kYunn, 9, {{0, 5}, {7, 14}}},
        {kYunn, 10, {{0, 4}, {6, 8}}},
        {kYunn, 11, {{0, 6}, {8, 17}}},
        {kYunn, 12, {{0, 8}, {10, 17}}},
        {kYunn, 13, {{0, 9}, {11, 22}}},
        {kYunn, 14, {{0, 29}, {31, 37}}},
        {kPelora, 4, {{0, 5}, {7, 11}}},
        {kPelora, 5, {{0, 17}, {19, 22}}},
        {kPelora, 6, {{0, 5}, {7, 11}, {16, 23}}},
        {kPelora, 7, {{0, 2}, {4, 13}, {15, 21}}},
        {kPelora, 8, {{0, 9}, {11, 24}}},
        {kPelora, 9, {{0, 6}, {8, 9}, {11, 30}, {32, 41}}},
        {kPelora, 10, {{0, 26}, {28, 35}}},
        {kPelora, 11, {{0, 4}, {6, 16}}},
        {kPelora, 12, {{0, 3}, {5, 14}}},
        {kPelora, 13, {{0, 3}, {5, 6}, {8, 16}}},
        {kPelora, 14, {{0, 6}, {8, 11}}},
        {kPelora, 15, {{0, 20}, {22, 29}}},
        {kPelora, 16, {{0, 24}}},
    };
    return kDays;
}

constexpr std::int32_t kPrologueDays = 3;
constexpr const char* kScenarioSuffix = ".ks";

std::vector<std::string> buildNames()
{
    std::vector<std::string> list;
    // Days count from 1, so this adds the names of days 1 to 3.
    for (std::int32_t day = 1; day <= kPrologueDays; ++day) {
        list.push_back(std::string(names::kPrologueWord) + std::to_string(day) + std::string(names::kDayWordEnd) +
                       kScenarioSuffix);
    }
    for (const names::HeroineRoute& route : names::heroineRoutes()) {
        list.push_back(std::string(route.epilogue) + kScenarioSuffix);
        // A route with an empty second epilogue adds one name; without the test the bare suffix
        // would enter the list as a file.
        if (route.secondEpilogue[0] != '\0') {
            list.push_back(std::string(route.secondEpilogue) + kScenarioSuffix);
        }
    }
    for (const RouteDay& day : routeDays()) {
        for (const auto& [first, last] : day.indices) {
            for (std::int32_t index = first; index <= last; ++index) {
                list.push_back(routeFileName(day.route, day.day, index));
            }
        }
    }
    // The names were gathered group by group, and only this sort gives the byte order the header
    // promises. The two-digit index keeps a chapter's files in numeric order, "-02" before "-10".
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

const char* routeWord(std::int32_t route)
{
    return names::heroineRoutes()[static_cast<std::size_t>(route)].heroine;
}

std::string chapterName(std::int32_t route, std::int32_t day)
{
    // Used for the file names here and for the choice tables' entries, so a change of format
    // alters both, and the entries must still match the keys made from flow file names. The route
    // is not range-checked here; callers pass 0 to 2.
    return std::string(names::heroineRoutes()[static_cast<std::size_t>(route)].routeWord) + names::dayNumeral(day) +
           std::string(names::kDayWordEnd);
}

std::string routeFileName(std::int32_t route, std::int32_t day, std::int32_t index)
{
    std::array<char, 8> digits{};
    // The width of two is a minimum: 5 gives "-05" and 41 gives "-41". The buffer holds the dash,
    // up to six digits and the terminator.
    std::snprintf(digits.data(), digits.size(), "-%02d", index);
    return chapterName(route, day) + digits.data() + kScenarioSuffix;
}

} // namespace storybot

const std::vector<std::string>& DebugStoryBot::scenarioNames()
{
    // Built on the first call and kept, so the returned reference stays valid and later calls cost
    // nothing.
    static const std::vector<std::string> kNames = storybot::buildNames();
    return kNames;
}

} // namespace mirel::app::debug
