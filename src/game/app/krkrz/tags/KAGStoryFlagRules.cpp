#include "game/app/krkrz/tags/KAGStoryFlagRules.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "game/app/gamedata/GameNames.h"
#include "game/app/gamedata/zym/GameDataSystem.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/base/KagStoryFrame.h"

namespace mirel::app::krkrz {

std::int32_t configListPosition(const char* key, std::string_view name)
{
    // listContains loads the configuration when needed; the list itself is
    // then read from the loaded file.
    const std::string text(name);
    if (!KAGConfig::listContains(key, text.c_str())) {
        return -1;
    }
    const std::vector<std::string> names = KAGConfig::getStringList(key);
    for (std::size_t at = 0; at < names.size(); ++at) {
        if (names[at] == name) {
            return static_cast<std::int32_t>(at);
        }
    }
    return -1;
}

std::int32_t routeOfHeroineName(std::string_view name)
{
    const auto& routes = gamedata::GameNames::heroineRoutes();
    for (std::size_t route = 0; route < routes.size(); ++route) {
        if (name == routes[route].heroine) {
            return static_cast<std::int32_t>(route);
        }
    }
    return -1;
}

std::int32_t flowNodeNumber(const char* text)
{
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    const bool whole = end != text && *end == '\0';
    return whole && number >= 0 && static_cast<unsigned long>(number) < gamedata::zym::GameDataSystem::kFlowFlags
               ? static_cast<std::int32_t>(number)
               : -1;
}

void postStoryFlagNotice(KagHost& host, const char* key)
{
    // The first of the two replay bytes: the story was entered as a replay
    // from the gallery, the memory scene or the flowchart.
    if (host.storyState().sceneReplay[0] != 0) {
        return;
    }
    host.postSystemMessage(key, true, kStoryFlagNoticeSeconds);
}

} // namespace mirel::app::krkrz
