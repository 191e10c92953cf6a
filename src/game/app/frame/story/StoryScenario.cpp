#include "game/app/frame/story/StoryScenario.h"

#include <array>
#include <cstdio>

#include "game/app/gamedata/GameNames.h"

namespace mirel::app::frame::story {

namespace {

namespace names = gamedata::GameNames;

constexpr std::array<const char*, 16> kDayWords = {"一", "二", "三",   "四",   "五",   "六",   "七",   "八",
                                                   "九", "十", "十一", "十二", "十三", "十四", "十五", "十六"};

bool routeFileName(std::int32_t route, std::int32_t day, std::int32_t index, std::string& out)
{
    if (route < 0 || route >= names::kHeroineRouteCount || day < 1 || day > 16 || index < 0) {
        return false;
    }
    const char* routeWord = names::heroineRoutes()[static_cast<std::size_t>(route)].routeWord;
    const char* dayWord = kDayWords[static_cast<std::size_t>(day - 1)];
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%s%s日目-%02d.ks", routeWord, dayWord, index);
    out = buffer;
    return true;
}

bool epilogueFileName(std::int32_t route, std::int32_t day, std::int32_t index, std::string& out)
{
    static constexpr std::int32_t kEpilogueDays[] = {16, 15, 17};
    if (route < 0 || route >= names::kHeroineRouteCount || day != kEpilogueDays[route] || index < 0 || index > 1) {
        return false;
    }
    const auto& heroine = names::heroineRoutes()[static_cast<std::size_t>(route)];
    const char* word = index == 0 ? heroine.epilogue : heroine.secondEpilogue;
    if (*word == '\0') {
        return false;
    }
    out = std::string(word) + ".ks";
    return true;
}

} // namespace

bool StoryScenario::getSpecialScenarioName(std::int32_t route, std::int32_t day, std::int32_t index, std::string& out)
{
    switch (route) {
    case names::kRouteKestle:
    case names::kRouteYunn:
    case names::kRoutePelora:
        if (epilogueFileName(route, day, index, out)) {
            return true;
        }
        return routeFileName(route, day, index, out);
    case names::kRoutePrologue:
        if (index >= 1 && index <= 3) {
            out = "プロローグ" + std::to_string(index) + "日目.ks";
            return true;
        }
        return false;
    case names::kRouteLastEpisode:
        if (day == 17 && index == 0) {
            out = "ラストエピソード.ks";
            return true;
        }
        return false;
    case names::kRouteExtras:
        if (index >= 1 && index <= 3) {
            out = "ミニ劇場その" + std::to_string(index) + ".ks";
            return true;
        }
        if (index == 4) {
            out = std::string(names::hintCornerSpecial()) + ".ks";
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace mirel::app::frame::story
