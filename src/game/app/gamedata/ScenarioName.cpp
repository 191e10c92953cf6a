// Each test is a plain byte search of the UTF-8 name; the first match decides.
#include "game/app/gamedata/ScenarioName.h"

#include <array>
#include <cstdlib>
#include <string>
#include <tuple>

#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/GameNames.h"
#include "game/app/gamedata/TimelineIndex.h"

namespace mirel::app::gamedata {

namespace {

// "一日目" also occurs inside "十一日目": the two-numeral days come first.
constexpr std::int32_t kDayTestOrder[] = {11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// The number in the word becomes the index, not the day: a name with "2日目" gets day 1 and index 2.
struct PrologueDay {
    const char* word;
    std::int32_t index;
    const char* timelineLabel;
};

constexpr PrologueDay kPrologueDays[] = {
    {"1日目", 1, "00day_3route_01"},
    {"2日目", 2, "00day_3route_02"},
    {"3日目", 3, "00day_3route_03"},
};

constexpr const char* kLastEpisodeLabel = "16day_4route_00";

// A special piece: the text the name contains and the numbers it stands for.
struct SpecialPiece {
    std::string word;
    std::int32_t route;
    std::int32_t day;
    std::int32_t index;
};

bool nameContains(std::string_view name, std::string_view word)
{
    // Searching for an empty word succeeds at position 0, so without the first test an empty word
    // would match whatever name came in.
    return !word.empty() && name.find(word) != std::string_view::npos;
}

// Rules 2 to 10 in test order: the second epilogues contain the first ones,
// so they come before them.
const std::array<SpecialPiece, 9>& specialPieces()
{
    const auto& routes = GameNames::heroineRoutes();
    const auto& kestle = routes[GameNames::kRouteKestle];
    const auto& yunn = routes[GameNames::kRouteYunn];
    const auto& pelora = routes[GameNames::kRoutePelora];
    const auto miniTheatre = [](std::int32_t number) {
        return std::string(GameNames::kMiniTheatreWord) + std::to_string(number);
    };
    // Filled on the first call and kept, so later changes to the names table are not seen. The
    // triples agree with the special cases in StoryScenario.cpp, which turn them back into file
    // names: change both together.
    static const std::array<SpecialPiece, 9> kPieces = {{
        {kestle.epilogue, GameNames::kRouteKestle, kestle.epilogueDay, 0},
        {yunn.secondEpilogue, GameNames::kRouteYunn, yunn.epilogueDay, 1},
        {yunn.epilogue, GameNames::kRouteYunn, yunn.epilogueDay, 0},
        {pelora.secondEpilogue, GameNames::kRoutePelora, pelora.epilogueDay, 1},
        {pelora.epilogue, GameNames::kRoutePelora, pelora.epilogueDay, 0},
        {miniTheatre(1), GameNames::kRouteExtras, 1, 1},
        {miniTheatre(2), GameNames::kRouteExtras, 1, 2},
        {miniTheatre(3), GameNames::kRouteExtras, 1, 3},
        {GameNames::hintCornerSpecial(), GameNames::kRouteExtras, 1, 4},
    }};
    return kPieces;
}

} // namespace

// Goes from the special names to the general ones and leaves at the first hit, so a name that
// holds a special word is not read as an ordinary route file. The result tells parseScenarioName
// where to find the title; no timeline row is looked up here.
TitleSource matchScenarioName(std::string_view name, std::int32_t& route, std::int32_t& day, std::int32_t& index)
{
    if (name.empty()) {
        route = GameNames::kNoRoute;
        return {};
    }
    if (nameContains(name, GameNames::kLastEpisodeWord)) {
        route = GameNames::kRouteLastEpisode;
        day = GameNames::kLastEpisodeDay;
        index = 0;
        return {kLastEpisodeLabel};
    }
    for (const SpecialPiece& piece : specialPieces()) {
        if (nameContains(name, piece.word)) {
            route = piece.route;
            day = piece.day;
            index = piece.index;
            return {nullptr, true};
        }
    }
    if (nameContains(name, GameNames::kPrologueWord)) {
        route = GameNames::kRoutePrologue;
        day = 1;
        for (const PrologueDay& prologue : kPrologueDays) {
            if (nameContains(name, prologue.word)) {
                index = prologue.index;
                return {prologue.timelineLabel};
            }
        }
        // A prologue without a listed day word still has its route and day 1, but the index keeps
        // the caller's value.
        return {};
    }
    // Set before the search so that a name without a route word ends at -1 rather than at the
    // caller's old value. Day and index are still parsed in that case.
    route = GameNames::kNoRoute;
    const auto& routes = GameNames::heroineRoutes();
    for (std::int32_t r = 0; r < GameNames::kHeroineRouteCount; ++r) {
        if (nameContains(name, routes[static_cast<std::size_t>(r)].routeWord)) {
            route = r;
            break;
        }
    }
    std::tie(day, index) = parseDayTitle(name);
    return {};
}

std::vector<std::string> splitStringNonEmpty(std::string_view text, char delimiter)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // With "a--b-" the empty fields are skipped and the result is "a", "b". Without a further
    // delimiter the field runs to the end of the text, and start then passes the size, which ends
    // the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > start) {
            fields.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return fields;
}

std::pair<std::int32_t, std::int32_t> parseDayTitle(std::string_view name)
{
    std::int32_t index = -1;
    const std::vector<std::string> fields = splitStringNonEmpty(name, '-');
    if (fields.size() >= 2) {
        // atoi stops at the first non-digit, so "02.ks" gives 2. A second field without leading
        // digits gives 0; -1 is left for a name with fewer than two fields.
        index = std::atoi(fields[1].c_str());
    }
    std::int32_t day = -1;
    for (const std::int32_t candidate : kDayTestOrder) {
        // The candidates must be days that dayNumeral knows, because a std::string cannot be built
        // from a null pointer.
        if (nameContains(name, std::string(GameNames::dayNumeral(candidate)) + std::string(GameNames::kDayWordEnd))) {
            day = candidate;
            break;
        }
    }
    return {day, index};
}

bool parseScenarioNumbers(std::string_view name, std::int32_t& route, std::int32_t& day, std::int32_t& index)
{
    matchScenarioName(name, route, day, index);
    // Says nothing about the other two numbers: a route word alone gives true with day and index
    // at -1.
    return route >= 0;
}

bool parseScenarioName(std::string_view name, std::string& title, std::int32_t& route, std::int32_t& day,
                       std::int32_t& index)
{
    const TitleSource source = matchScenarioName(name, route, day, index);
    // An ordinary route file has neither source, and a look-up may find no row; the title then
    // keeps the caller's text.
    if (source.label != nullptr) {
        if (const auto row = GameDataUtil::findTimelineData(source.label)) {
            title = row->title();
        }
    } else if (source.byScenario) {
        if (const auto row = TimelineIndex::shared()->findByScenario(name)) {
            title = row->title();
        }
    }
    return route >= 0;
}

} // namespace mirel::app::gamedata
