#pragma once
// A story bot made the way the game frame makes it, from the "zym2" keys a
// test gives ("key: value" lines), and its removal with the configuration.
#include <string>

#include "dravel/fw/config/DravelConfig.h"
#include "game/app/debug/DebugStoryBot.h"

namespace dravel::test {

inline mirel::app::debug::DebugStoryBot* startStoryBot(const std::string& keys = "")
{
    namespace DravelConfig = dravel::fw::util::DravelConfig;
    DravelConfig::setAppSectionName("zym2");
    if (!DravelConfig::load("zym2 {\nenable_story_bot: on\n" + keys + "}\n")) {
        return nullptr;
    }
    return mirel::app::debug::DebugStoryBot::create();
}

inline void stopStoryBot()
{
    mirel::app::debug::DebugStoryBot::destroy();
    dravel::fw::util::DravelConfig::unload();
}

} // namespace dravel::test
