#pragma once
// The words of the scenario set that the code must know: the heroine of each
// route with its route and epilogue words, the hint-corner special and the
// game flags that record the endings. They live in one table because the
// scenario-name parser, the special-name builder, the system progress and the
// flow-file reader must agree with each other and with the scenario scripts.
#include <array>
#include <cstdint>
#include <string_view>

namespace mirel::app::gamedata::GameNames {

inline constexpr std::int32_t kNoRoute = -1;
inline constexpr std::int32_t kRouteKestle = 0;
inline constexpr std::int32_t kRouteYunn = 1;
inline constexpr std::int32_t kRoutePelora = 2;
inline constexpr std::int32_t kRoutePrologue = 3;
inline constexpr std::int32_t kRouteLastEpisode = 4;
inline constexpr std::int32_t kRouteExtras = 5;
inline constexpr std::int32_t kHeroineRouteCount = 3;

// Route files count their days in Japanese numerals, 1 to kLastRouteDay.
inline constexpr std::int32_t kLastRouteDay = 16;
// The numeral of a route day; nullptr outside 1 to kLastRouteDay.
const char* dayNumeral(std::int32_t day);
inline constexpr std::string_view kDayWordEnd = "日目";

// The special pieces' words. Prologue files end in an Arabic day number and
// the day word end, mini-theatre files in their number.
inline constexpr std::string_view kPrologueWord = "プロローグ";
inline constexpr std::string_view kMiniTheatreWord = "ミニ劇場その";
inline constexpr std::int32_t kMiniTheatreCount = 3;
inline constexpr std::string_view kLastEpisodeWord = "ラストエピソード";
inline constexpr std::int32_t kLastEpisodeDay = 17;

// One heroine route. Texts are UTF-8; an absent word is the empty text.
struct HeroineRoute {
    const char* heroine;
    // The heroine's name followed by "ルート": the start of every route file.
    const char* routeWord;
    const char* epilogue;
    // Contains `epilogue`, so a parser must test it first; empty when the
    // route has a single epilogue.
    const char* secondEpilogue;
    // The day the epilogues count as.
    std::int32_t epilogueDay;
    // The game flag set to 1 when the route has been played to its end.
    const char* clearFlag;
};

// Routes 0 to 2 in route order.
const std::array<HeroineRoute, kHeroineRouteCount>& heroineRoutes();
// The route whose route word `word` is, exactly; kNoRoute for any other
// word or none (words come from scripts).
std::int32_t routeOfWord(const char* word);

// The bonus hint-corner special's file name without ".ks".
const char* hintCornerSpecial();

// Endings 0 to 4: the route whose clear flag they need and the ending's own
// flag (empty for ending 0, which needs the clear flag only).
inline constexpr std::int32_t kEndingCount = 5;
struct Ending {
    std::int32_t route;
    const char* endFlag;
};
const std::array<Ending, kEndingCount>& endings();

} // namespace mirel::app::gamedata::GameNames
