#pragma once
// The game-data values the story frame reads and writes, by their meaning:
// the scene flow's names (SceneFlowData.h) where it has them, the values the
// scenario runtime shares with the frame (KagStoryFrame.h, KagGameStatics.h)
// and the root's numbered frame values the story alone uses. Every accessor
// needs the common game-data root (the main frame makes it at start-up).
#include <array>
#include <cstdint>

namespace mirel::app::story::rootvalues {

// Bits of the root's flags word.
inline constexpr std::uint32_t kReplayFlag = 0x10;
inline constexpr std::uint32_t kStoryStartingFlag = 0x40;

// The save to load at start: slot and kind, both -1 when none.
std::int32_t& loadSlot();
std::int32_t& loadKind();
// The flow jump (route, day, index) and the debug jump (route, day, index,
// line); -1 each when none.
std::array<std::int32_t, 3>& flowJump();
std::array<std::int32_t, 4>& debugJump();
// Non-zero when the story asked for an ending, and which.
std::int32_t& endingRequest();
std::int32_t& endingKind();
// The scene is replayed from the flowchart.
bool sceneReplayMode();
std::int32_t& messageWindowVisible();
inline void setMessageWindowVisible(std::int32_t value)
{
    messageWindowVisible() = value;
}
// The root's flags word; while any bit is set saving is not allowed.
std::uint32_t& flagsWord();
// The three positions of a flowchart jump, set back at each start.
std::array<std::int32_t*, 3> jumpPositions();
// The scene last confirmed on the flowchart outside the story (route, day
// counted from 1, index; -1 each when none): the chart opens there again.
std::int32_t& flowLastRoute();
std::int32_t& flowLastDay();
std::int32_t& flowLastIndex();
std::uint8_t& menusReady();
std::uint8_t& loadedGame();
std::uint8_t& flowLoaded();
std::uint8_t& skipping();
std::uint8_t& countAsPlayed();
std::uint8_t& debugJumpAllowed();

// The game statics: the play mode chosen on the title and its sub-index
// (0 nothing chosen yet), the route-start byte, and the flag that makes a
// flow jump announce itself with "string_msg_jump".
std::int32_t& playMode();
std::int32_t& playSubIndex();
std::uint8_t& routeStart();
std::uint8_t& jumpMessage();
// The statics' play-mode block back to nothing chosen.
void resetPlayModeBlock();

} // namespace mirel::app::story::rootvalues

// Read and written by the per-frame update.
namespace mirel::app::story::rootvalues {

// A jump (page or line) is under way: play waits for it, then fades in.
std::uint8_t& jumpInProgress();
// Play opened the load or the configuration menu directly (the save view's
// byte is the story frame state's openSaveMenu).
std::uint8_t& directLoad();
std::uint8_t& directConfig();
// While non-zero the window stays shown and the panel does not open.
std::int32_t& blockingInt();
// Blocks the menu actions like a running screen fade.
std::uint8_t& inputBlock();
// A quick load is under way.
std::uint8_t& quickLoad();
// All of the above back to 0: a story that ends leaves none of them to the
// next.
void resetPlayValues();

} // namespace mirel::app::story::rootvalues
