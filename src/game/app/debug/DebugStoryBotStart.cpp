// The story bot's start, as the game main frame calls it when
// "enable_story_bot" is on.
//
// Stand-in: the debug tools' bot plugs in here. Its scenario list and route
// state come from the debug tools' own tables; until they exist a run starts
// with an empty list, so the bot reads nothing unless a test scripts it.
#include "game/app/krkrz/standin/KagDebugStandIn.h"

#include "dravel/fw/config/DravelConfig.h"

namespace mirel::app::debug {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;

constexpr const char* kSpeedTypeKey = "story_bot_speed_type";
constexpr std::int32_t kMaxSpeedType = 5;
constexpr const char* kBoolKeys[] = {"story_bot_skip_movie", "story_bot_skip_staffroll", "story_bot_skipp_brummel",
                                     "story_bot_readskip", "story_bot_allskip"};

std::int32_t g_speedType = 0;

} // namespace

void DebugStoryBot::loadSettings()
{
    if (DravelConfig::hasAppValue(kSpeedTypeKey)) {
        const std::int32_t type = DravelConfig::getAppInt(kSpeedTypeKey, 0);
        g_speedType = type >= 0 && type <= kMaxSpeedType ? type : 0;
    }
    for (const char* key : kBoolKeys) {
        if (DravelConfig::hasAppValue(key)) {
            setSetting(key, DravelConfig::getAppBool(key, false));
        }
    }
}

std::int32_t DebugStoryBot::speedType()
{
    return g_speedType;
}

void DebugStoryBot::buildScenarioList()
{
    reads().toRead.clear();
}

void DebugStoryBot::initRouteState()
{
    Reads& run = reads();
    run.current.clear();
    run.passed.clear();
    run.routeSteps.clear();
}

} // namespace mirel::app::debug
