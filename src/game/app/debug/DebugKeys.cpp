#include "game/app/debug/DebugKeys.h"

#include "dravel/fw/config/DravelConfig.h"

namespace mirel::app::debug {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;

} // namespace

bool storyDebug()
{
    return DravelConfig::getAppBool("story_debug", false);
}

bool debugStoryContinue()
{
    return DravelConfig::getAppBool("debug_story_continue", false);
}

std::string debugMenuStart()
{
    const char* value = DravelConfig::getAppRawValue("debug_menu_start");
    return value != nullptr ? std::string(value) : std::string();
}

bool debugReadKs()
{
    return DravelConfig::getAppBool("debug_read_ks", false);
}

std::int32_t debugEnding()
{
    return DravelConfig::getAppInt("debug_ending", -1);
}

} // namespace mirel::app::debug
