#pragma once
// The debug story bot and the timeline recorder, as far as scenario play and
// the flow tracker consult them.
//
// Stand-in: the debug tools plug in here. The bot stays inactive unless a
// test activates it and scripts its settings and picks; the recorder is
// idle (never capturing, never busy, no per-frame callback).
#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace mirel::app::debug {

class DebugStoryBot {
public:
    // Picks an option: (flow file, node id, option count, out index).
    using ChoicePicker = std::function<bool(const std::string&, std::int32_t, std::int32_t, std::int32_t*)>;

    static bool isActive();
    static void setActive(bool on);
    // "story_bot_skip_staffroll", "story_bot_readskip", "story_bot_allskip".
    static bool setting(const char* name);
    static void setSetting(const char* name, bool on);
    // True when the bot picked an option, its index through `index`.
    static bool selectChoice(const std::string& fcf, std::int32_t node, std::int32_t count, std::int32_t* index);
    static void setChoicePicker(ChoicePicker picker);
    // The scenarios of the last days for which the bot declines a scene skip.
    static bool declinesSkip(const std::string& scenario);
    static void reset();
};

class TimelineRecorder {
public:
    static bool isCapturing() { return false; }
    static bool isBusy() { return false; }
    static bool hasFrameCallback() { return false; }
    static void runFrameCallback() {}
};

} // namespace mirel::app::debug
