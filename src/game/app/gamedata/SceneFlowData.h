#pragma once
// The game-data values the scene flow reads and writes, by their meaning.
// The game-data roots keep them as numbered frame values; this is the one
// place that says which is which, so the frames and the story code agree.
#include <array>
#include <cstdint>

namespace mirel::app::gamedata::cmn {
struct GameDataRoot;
}
namespace mirel::app::gamedata::zym {
struct GameDataRoot;
}

namespace mirel::app::gamedata::flowdata {

namespace cmn = gamedata::cmn;
namespace zym = gamedata::zym;

// --- common root -------------------------------------------------------------
// The save to continue: slot and kind, both -1 when none.
std::int32_t& continueSlot(cmn::GameDataRoot& root);
std::int32_t& continueKind(cmn::GameDataRoot& root);
// A save waits to be continued unless both halves are -1: the quick load
// asks for slot -1 of the extra kind 1.
bool hasContinue(cmn::GameDataRoot& root);
// Non-zero outside a normal play-through (the shrine minigame, replays).
std::uint8_t& playModeFlags(cmn::GameDataRoot& root);
std::int32_t& endingNumber(cmn::GameDataRoot& root);
// Non-zero when the story asked for an ending.
std::int32_t& endingPending(cmn::GameDataRoot& root);
// -1 when none; a value of 0 or more restarts the story.
std::int32_t& pendingJump(cmn::GameDataRoot& root);
// The scene a story start jumps to (route, day counted from 1, index; -1
// each when none): the flowchart's confirmed scene. Set when the story
// ends, it starts the story again there.
std::array<std::int32_t, 3>& flowJump(cmn::GameDataRoot& root);
// The launch and debug-jump target: route, day, index, line.
std::array<std::int32_t, 4>& debugJump(cmn::GameDataRoot& root);
// The common root's full-open status that "debug_open_status_full" sets at
// start-up (false without the root).
bool debugOpenStatusFull();
// The story overlay's text window shows only while both are set: the story
// text is shown at all, and no menu covers the text window.
std::uint8_t& storyTextShown(cmn::GameDataRoot& root);
std::uint8_t& textWindowUncovered(cmn::GameDataRoot& root);

// --- product root -------------------------------------------------------------
std::uint8_t& newRouteNotice1(zym::GameDataRoot& root);
std::uint8_t& newRouteNotice2(zym::GameDataRoot& root);
std::uint8_t& autosaveNotice(zym::GameDataRoot& root);
// Set by the title's menus.
std::uint8_t& memoryRequest(zym::GameDataRoot& root);
std::uint8_t& galleryRequest(zym::GameDataRoot& root);
// The ending page's element to focus after a replay, -1 when none: a stamp
// 0-39, an ending button 101-105, a reward button 1001-1003 or the final
// reward 1000. The ending page writes it, its focus restore consumes it.
std::int32_t& returnFocus(zym::GameDataRoot& root);
// 0 kestle, 1 yunn, 2 pelora, any other the common route.
std::int32_t& currentRoute(zym::GameDataRoot& root);
// The system flags; bit value 4 stands for achievement 3.
std::uint8_t& systemFlags(zym::GameDataRoot& root);
inline constexpr std::uint8_t kAchievement3Bit = 4;

// The KAG local flags holding the affinity of the three heroines (route
// order) and of tovra: the story's own flag names.
const std::array<const char*, 4>& affinityFlagNames();

} // namespace mirel::app::gamedata::flowdata
