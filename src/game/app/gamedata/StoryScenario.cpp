/*
 * Turns a route, day and variant into the scenario file to start, the reverse of what
 * matchScenarioName does with a file name. A table of special cases is searched first, and its
 * first matching row decides, even when that row says there is no file. Triples that no row
 * matches go on to the generic route file name, which is built from the route word, day word and
 * variant. The table is built once from the shared names, so both directions use the same words.
 */
#include "game/app/gamedata/StoryScenario.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "game/app/gamedata/GameNames.h"

namespace mirel::app::gamedata {
namespace {

namespace names = gamedata::GameNames;

// One row of the special cases; an absent day or variant matches any, and
// an absent file means the triple has none.
struct SpecialCase {
    std::int32_t route;
    std::optional<std::int32_t> day;
    std::optional<std::int32_t> variant;
    std::optional<std::string> file;

    bool matches(std::int32_t r, std::int32_t d, std::int32_t v) const
    {
        // An absent optional is accepted before it would be dereferenced. The prologue rows leave
        // the day open, so (prologue, 9, 2) still matches the row of variant 2.
        return route == r && (!day || *day == d) && (!variant || *variant == v);
    }
};

std::string scriptFile(std::string_view name)
{
    return std::string(name) + ".ks";
}

// Tested in order, before the generic route files. The words come from the
// game's one names table so that the flow files' parser agrees.
const std::vector<SpecialCase>& specialCases()
{
    // The lambda runs once, on the first call. The helpers inside it capture routes by reference,
    // which is enough because they are used up before it returns.
    static const std::vector<SpecialCase> kCases = [] {
        const auto& routes = names::heroineRoutes();
        const auto epilogue = [&routes](std::int32_t route) { return scriptFile(routes[std::size_t(route)].epilogue); };
        const auto second = [&routes](std::int32_t route) {
            return scriptFile(routes[std::size_t(route)].secondEpilogue);
        };
        // The day is written as an Arabic digit, not with dayNumeral, because the parser's
        // prologue words have that form.
        const auto prologue = [](std::int32_t day) {
            return std::string(names::kPrologueWord) + std::to_string(day) + std::string(names::kDayWordEnd) + ".ks";
        };
        const auto miniTheatre = [](std::int32_t number) {
            return std::string(names::kMiniTheatreWord) + std::to_string(number) + ".ks";
        };
        const std::int32_t kestleDay = routes[names::kRouteKestle].epilogueDay;
        const std::int32_t yunnDay = routes[names::kRouteYunn].epilogueDay;
        const std::int32_t peloraDay = routes[names::kRoutePelora].epilogueDay;
        // Rows with a fixed variant must stand before the open row of their route, or the open row
        // would hide them. Pelora's epilogue day with variant 2 reaches the open row and has no
        // file; the epilogue days of kestle and yunn have no open row, so other variants there
        // fall through to the route files.
        return std::vector<SpecialCase>{
            {names::kRouteKestle, kestleDay, 0, epilogue(names::kRouteKestle)},
            {names::kRouteYunn, yunnDay, 1, second(names::kRouteYunn)},
            {names::kRouteYunn, yunnDay, 0, epilogue(names::kRouteYunn)},
            {names::kRoutePelora, peloraDay, 1, second(names::kRoutePelora)},
            {names::kRoutePelora, peloraDay, 0, epilogue(names::kRoutePelora)},
            {names::kRoutePelora, peloraDay, std::nullopt, std::nullopt},
            {names::kRoutePrologue, std::nullopt, 1, prologue(1)},
            {names::kRoutePrologue, std::nullopt, 2, prologue(2)},
            {names::kRoutePrologue, std::nullopt, 3, prologue(3)},
            {names::kRoutePrologue, std::nullopt, std::nullopt, std::nullopt},
            {names::kRouteLastEpisode, names::kLastEpisodeDay, 0, scriptFile(names::kLastEpisodeWord)},
            {names::kRouteLastEpisode, std::nullopt, std::nullopt, std::nullopt},
            {names::kRouteExtras, std::nullopt, 1, miniTheatre(1)},
            {names::kRouteExtras, std::nullopt, 2, miniTheatre(2)},
            {names::kRouteExtras, std::nullopt, 3, miniTheatre(3)},
            {names::kRouteExtras, std::nullopt, 4, scriptFile(names::hintCornerSpecial())},
            {names::kRouteExtras, std::nullopt, std::nullopt, std::nullopt},
        };
    }();
    return kCases;
}

// "%s%s日目-%02d.ks": route word, day word, variant; routes 0-2, days 1-16.
bool routeFileName(std::int32_t route, std::int32_t day, std::int32_t variant, std::string& out)
{
    // The route is checked before it indexes the route table below.
    if (route < 0 || route >= names::kHeroineRouteCount || variant < 0) {
        return false;
    }
    const char* dayWord = names::dayNumeral(day);
    // A day without a numeral ends here, since a null text must not reach the %s below.
    if (dayWord == nullptr) {
        return false;
    }
    const char* routeWord = names::heroineRoutes()[static_cast<std::size_t>(route)].routeWord;
    char buffer[160];
    // Two digits are the minimum width: variant 3 gives "-03" and variant 120 gives "-120".
    std::snprintf(buffer, sizeof buffer, "%s%s日目-%02d.ks", routeWord, dayWord, static_cast<int>(variant));
    out = buffer;
    return true;
}

} // namespace

bool StoryScenario::getSpecialScenarioName(std::int32_t route, std::int32_t day, std::int32_t variant, std::string& out)
{
    for (const SpecialCase& special : specialCases()) {
        if (special.matches(route, day, variant)) {
            // Stops instead of trying the generic name: prologue variant 7 matches the open
            // prologue row and returns false.
            if (!special.file) {
                return false;
            }
            out = *special.file;
            return true;
        }
    }
    return routeFileName(route, day, variant, out);
}

} // namespace mirel::app::gamedata
