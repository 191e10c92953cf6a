// The read marks of passed scenario files and the plain script files that
// the scenario loader and the flow tracker read before asking the loader.
#include <cstring>
#include <string_view>

#include "dravel/fw/util/FileUtil.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/KAGConfig.h"
#include "game/app/krkrz/KagDebugStandIn.h"
#include "game/app/krkrz/KagScenarioSwitch.h"
#include "game/app/krkrz/KagGameStatics.h"

namespace mirel::app::krkrz::Kag {
namespace {

// The three bytes of the UTF-8 byte order mark.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A name on the bot's list is logged as new only while its mark is false; every pass, repeated or
// unlisted, is still logged and appended to `passed`.
void tellStoryBot(const std::string& name)
{
    using debug::DebugStoryBot;
    DebugStoryBot::Reads& bot = DebugStoryBot::reads();
    if (const auto listed = bot.toRead.find(name); listed != bot.toRead.end() && !listed->second) {
        DebugStoryBot::logError("Read New Scenario(" + name + ")");
        listed->second = true;
    }
    DebugStoryBot::logError("Pass Scenario(" + name + ")");
    bot.current = name;
    DebugStoryBot::updateRouteState(name);
    bot.passed.push_back(name);
}

} // namespace

void markScenarioRead(const std::string& name)
{
    if (KAGConfig::isLastEpisode(name.c_str())) {
        GameStatics::instance().lastEpisodeSeen = 1;
    }
    // Without a game data root the mark is dropped, but the story bot is still told.
    if (gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance()) {
        root->system.readmap.emplace(name, true);
    }
    if (debug::DebugStoryBot::isActive()) {
        tellStoryBot(name);
    }
}

// Gives empty text both for a failed read and for an empty file, so callers cannot tell the two
// apart.
std::string readTextFile(const std::string& path)
{
    const std::shared_ptr<dravel::fw::util::FileBuffer> file = dravel::fw::util::FileUtil::readFile(path, 1);
    // The size is checked before the cast below, where a negative one would turn into a huge
    // length.
    if (file == nullptr || file->data == nullptr || file->size <= 0) {
        return {};
    }
    // The text ends at its first NUL, as the script parser reads it.
    const char* bytes = reinterpret_cast<const char*>(file->data);
    std::string_view text(bytes, ::strnlen(bytes, static_cast<std::size_t>(file->size)));
    std::string lines;
    // One byte extra, for the newline added when the last line has none.
    lines.reserve(text.size() + 1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Tested on every line, not just the first, so a mark in the middle of joined files goes
        // too.
        if (line.starts_with(kByteOrderMark)) {
            line.remove_prefix(kByteOrderMark.size());
        }
        lines.append(line);
        lines.push_back('\n');
        // On the last line `end` is npos, and npos + 1 would wrap to 0 and loop forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

} // namespace mirel::app::krkrz::Kag
