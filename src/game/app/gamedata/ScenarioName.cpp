// Each test is a plain byte search of the UTF-8 name; the first match decides.
#include "game/app/gamedata/ScenarioName.h"

#include <array>
#include <cstdlib>
#include <tuple>

#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/GameNames.h"
#include "game/app/timeline/TimelineManager.h"

namespace mirel::app::gamedata {

namespace {

struct DayWord {
    const char* word;
    std::int32_t day;
};

// "一日目" also occurs inside "十一日目": the two-numeral words come first.
constexpr DayWord kDayWords[] = {
    {"十一日目", 11}, {"十二日目", 12}, {"十三日目", 13}, {"十四日目", 14}, {"十五日目", 15}, {"十六日目", 16},
    {"一日目", 1},    {"二日目", 2},    {"三日目", 3},    {"四日目", 4},    {"五日目", 5},    {"六日目", 6},
    {"七日目", 7},    {"八日目", 8},    {"九日目", 9},    {"十日目", 10},
};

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

// A special piece: the text the name contains and the numbers it stands for.
struct SpecialPiece {
    std::string_view word;
    std::int32_t route;
    std::int32_t day;
    std::int32_t index;
};

bool nameContains(std::string_view name, std::string_view word)
{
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
    static const std::array<SpecialPiece, 9> kPieces = {{
        {kestle.epilogue, GameNames::kRouteKestle, 16, 0},
        {yunn.secondEpilogue, GameNames::kRouteYunn, 15, 1},
        {yunn.epilogue, GameNames::kRouteYunn, 15, 0},
        {pelora.secondEpilogue, GameNames::kRoutePelora, 17, 1},
        {pelora.epilogue, GameNames::kRoutePelora, 17, 0},
        {"ミニ劇場その1", GameNames::kRouteExtras, 1, 1},
        {"ミニ劇場その2", GameNames::kRouteExtras, 1, 2},
        {"ミニ劇場その3", GameNames::kRouteExtras, 1, 3},
        {GameNames::hintCornerSpecial(), GameNames::kRouteExtras, 1, 4},
    }};
    return kPieces;
}

void setTitleFromLabel(const char* label, std::string& title)
{
    if (const auto row = GameDataUtil::findTimelineData(label)) {
        title = row->title();
    }
}

void setTitleFromScenario(std::string_view name, std::string& title)
{
    const timeline::TimelineManager timeline;
    if (const auto row = timeline.findByScenario(name)) {
        title = row->title();
    }
}

} // namespace

std::vector<std::string> splitStringNonEmpty(std::string_view text, char delimiter)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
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
        index = std::atoi(fields[1].c_str());
    }
    std::int32_t day = -1;
    for (const DayWord& word : kDayWords) {
        if (nameContains(name, word.word)) {
            day = word.day;
            break;
        }
    }
    return {day, index};
}

bool parseScenarioName(std::string_view name, std::string& title, std::int32_t& route, std::int32_t& day,
                       std::int32_t& index)
{
    if (name.empty()) {
        route = GameNames::kNoRoute;
        return false;
    }
    if (nameContains(name, "ラストエピソード")) {
        route = GameNames::kRouteLastEpisode;
        day = 17;
        index = 0;
        setTitleFromLabel("16day_4route_00", title);
        return true;
    }
    for (const SpecialPiece& piece : specialPieces()) {
        if (nameContains(name, piece.word)) {
            route = piece.route;
            day = piece.day;
            index = piece.index;
            setTitleFromScenario(name, title);
            return true;
        }
    }
    if (nameContains(name, "プロローグ")) {
        route = GameNames::kRoutePrologue;
        day = 1;
        for (const PrologueDay& prologue : kPrologueDays) {
            if (nameContains(name, prologue.word)) {
                index = prologue.index;
                setTitleFromLabel(prologue.timelineLabel, title);
                break;
            }
        }
        return true;
    }
    route = GameNames::kNoRoute;
    const auto& routes = GameNames::heroineRoutes();
    for (std::int32_t r = 0; r < GameNames::kHeroineRouteCount; ++r) {
        if (nameContains(name, routes[static_cast<std::size_t>(r)].routeWord)) {
            route = r;
            break;
        }
    }
    std::tie(day, index) = parseDayTitle(name);
    return route >= 0;
}

} // namespace mirel::app::gamedata
