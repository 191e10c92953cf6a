// The scenario set's words, as the sample game's scripts and file names use
// them. Ending flags are "g" (a game flag), the heroine's name and the kind
// of the ending.
#include "game/app/gamedata/GameNames.h"

#include <string_view>

namespace mirel::app::gamedata::GameNames {

const std::array<HeroineRoute, kHeroineRouteCount>& heroineRoutes()
{
    static const std::array<HeroineRoute, kHeroineRouteCount> kRoutes = {{
        {"ケストル", "ケストルルート", "ケストルエピローグ", "", 16, "gケストルクリア"},
        {"ユン", "ユンルート", "ユンエピローグ", "ユンエピローグ2", 15, "gユンクリア"},
        {"ペローラ", "ペローラルート", "ペローラエピローグ", "ペローラエピローグ2", 17, "gペローラクリア"},
    }};
    return kRoutes;
}

std::int32_t routeOfWord(const char* word)
{
    if (word == nullptr) {
        return kNoRoute;
    }
    const auto& routes = heroineRoutes();
    for (std::size_t route = 0; route < routes.size(); ++route) {
        if (std::string_view(routes[route].routeWord) == word) {
            return static_cast<std::int32_t>(route);
        }
    }
    return kNoRoute;
}

const char* dayNumeral(std::int32_t day)
{
    static constexpr std::array<const char*, kLastRouteDay> kNumerals = {
        "一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二", "十三", "十四", "十五", "十六"};
    if (day < 1 || day > kLastRouteDay) {
        return nullptr;
    }
    return kNumerals[static_cast<std::size_t>(day - 1)];
}

const char* hintCornerSpecial()
{
    return "フェニックヒントコーナーすぺしゃる";
}

const std::array<Ending, kEndingCount>& endings()
{
    static const std::array<Ending, kEndingCount> kEndings = {{
        {kRouteKestle, ""},
        {kRouteYunn, "gユングッドエンド"},
        {kRouteYunn, "gユントゥルーエンド"},
        {kRoutePelora, "gペローラトゥルーエンド"},
        {kRoutePelora, "gペローラノーマルエンド"},
    }};
    return kEndings;
}

} // namespace mirel::app::gamedata::GameNames
