// The scenario set's words, as the sample game's scripts and file names use
// them. Ending flags are "g" (a game flag), the heroine's name and the kind
// of the ending.
#include "game/app/gamedata/GameNames.h"

namespace mirel::app::gamedata::GameNames {

const std::array<HeroineRoute, kHeroineRouteCount>& heroineRoutes()
{
    static const std::array<HeroineRoute, kHeroineRouteCount> kRoutes = {{
        {"ケストル", "ケストルルート", "ケストルエピローグ", "", "gケストルクリア"},
        {"ユン", "ユンルート", "ユンエピローグ", "ユンエピローグ2", "gユンクリア"},
        {"ペローラ", "ペローラルート", "ペローラエピローグ", "ペローラエピローグ2", "gペローラクリア"},
    }};
    return kRoutes;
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
