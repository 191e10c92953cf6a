/*
 * Turns a route, day and index into a scenario file name. The route picks the naming scheme:
 * heroine routes try the epilogue name first and then the numbered day file, while the other
 * routes use fixed words. Every failing path returns before `out` is written.
 */
#include "game/app/frame/story/StoryScenario.h"

#include <cstdio>
#include <string>

#include "game/app/gamedata/GameNames.h"

namespace mirel::app::frame::story {

namespace {

namespace names = gamedata::GameNames;

bool routeFileName(std::int32_t route, std::int32_t day, std::int32_t index, std::string& out)
{
    // The checks come before the table lookup and the day numeral, which rely on them. The index
    // has no upper limit here, so success doesn't prove that such a file exists.
    if (route < 0 || route >= names::kHeroineRouteCount || day < 1 || day > names::kLastRouteDay || index < 0) {
        return false;
    }
    const char* routeWord = names::heroineRoutes()[static_cast<std::size_t>(route)].routeWord;
    char buffer[160];
    // The index is padded to two digits: 3 ends the name in "-03.ks".
    std::snprintf(buffer, sizeof buffer, "%s%s%s-%02d.ks", routeWord, names::dayNumeral(day), names::kDayWordEnd.data(),
                  index);
    out = buffer;
    return true;
}

bool epilogueFileName(std::int32_t route, std::int32_t day, std::int32_t index, std::string& out)
{
    if (route < 0 || route >= names::kHeroineRouteCount) {
        return false;
    }
    const auto& heroine = names::heroineRoutes()[static_cast<std::size_t>(route)];
    if (day != heroine.epilogueDay || index < 0 || index > 1) {
        return false;
    }
    const char* word = index == 0 ? heroine.epilogue : heroine.secondEpilogue;
    // An empty word means the heroine has no such epilogue.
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
        // On the epilogue day, indexes 0 and 1 take the epilogue words, while index 2 falls
        // through to the day file. An index whose word is empty falls through too.
        if (epilogueFileName(route, day, index, out)) {
            return true;
        }
        return routeFileName(route, day, index, out);
    case names::kRoutePrologue:
        // The day is ignored for this route.
        if (index >= 1 && index <= 3) {
            out = std::string(names::kPrologueWord) + std::to_string(index) + std::string(names::kDayWordEnd) + ".ks";
            return true;
        }
        return false;
    case names::kRouteLastEpisode:
        if (day == names::kLastEpisodeDay && index == 0) {
            out = std::string(names::kLastEpisodeWord) + ".ks";
            return true;
        }
        return false;
    case names::kRouteExtras:
        if (index >= 1 && index <= names::kMiniTheatreCount) {
            out = std::string(names::kMiniTheatreWord) + std::to_string(index) + ".ks";
            return true;
        }
        // Reached only while kMiniTheatreCount is below 4, since the range above is tested first.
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
