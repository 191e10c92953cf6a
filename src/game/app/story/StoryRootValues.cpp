/*
 * Ties the names the story uses to the fields that hold the values, in the common game-data root,
 * the story frame state or the game statics. Apart from sceneReplayMode, which answers with a
 * plain bool, the accessors hand out references or pointers to the live fields, so a write through
 * one changes the shared value itself. The two reset functions clear only their own groups; other
 * values stay until they are written.
 */
#include "game/app/story/StoryRootValues.h"

#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/krkrz/base/KagStoryFrame.h"

namespace mirel::app::story::rootvalues {
namespace {

using gamedata::cmn::GameDataRoot;
using krkrz::StoryFrameState;

// Fetched anew on each call, so nothing here holds on to the root between calls.
GameDataRoot& root()
{
    return *GameDataRoot::instance();
}

} // namespace

std::int32_t& loadSlot()
{
    return gamedata::flowdata::continueSlot(root());
}
std::int32_t& loadKind()
{
    return gamedata::flowdata::continueKind(root());
}
std::array<std::int32_t, 3>& flowJump()
{
    return gamedata::flowdata::flowJump(root());
}
std::array<std::int32_t, 4>& debugJump()
{
    return gamedata::flowdata::debugJump(root());
}
std::int32_t& endingRequest()
{
    return gamedata::flowdata::endingPending(root());
}
std::int32_t& endingKind()
{
    return gamedata::flowdata::endingNumber(root());
}
bool sceneReplayMode()
{
    return StoryFrameState::instance().sceneReplay[0] != 0;
}
std::int32_t& messageWindowVisible()
{
    return StoryFrameState::instance().messageWindowShown;
}
// Independent reasons share this word, so set and clear single bits instead of assigning it: with
// 0x10 and 0x40 both set it is 0x50, and clearing 0x10 leaves 0x40, which still blocks saving.
std::uint32_t& flagsWord()
{
    return StoryFrameState::instance().saveBlockMask;
}
// Points at the root's own fields, so writing through an entry changes the root.
std::array<std::int32_t*, 3> jumpPositions()
{
    return {&root().frameValue20, &root().frameValue21, &root().frameValue22};
}
std::int32_t& flowLastRoute()
{
    return root().lastFlowchartPick[0];
}
std::int32_t& flowLastDay()
{
    return root().lastFlowchartPick[1];
}
std::int32_t& flowLastIndex()
{
    return root().lastFlowchartPick[2];
}
std::uint8_t& menusReady()
{
    return root().frameValue13;
}
std::uint8_t& loadedGame()
{
    return root().frameValue14;
}
std::uint8_t& flowLoaded()
{
    return root().frameValue15;
}
std::uint8_t& skipping()
{
    return root().frameValue16;
}
std::uint8_t& countAsPlayed()
{
    return root().frameValue17;
}
std::uint8_t& debugJumpAllowed()
{
    // Written by the debug configuration's full-status switch.
    return root().frameValue10;
}

std::int32_t& playMode()
{
    return krkrz::GameStatics::instance().entryMode;
}
std::int32_t& playSubIndex()
{
    return krkrz::GameStatics::instance().subIndex;
}
std::uint8_t& routeStart()
{
    return krkrz::GameStatics::instance().routeStart;
}
std::uint8_t& jumpMessage()
{
    return krkrz::GameStatics::instance().jumpMessage;
}
// Leaves jumpMessage alone, although it lives in the same statics.
void resetPlayModeBlock()
{
    playMode() = 0;
    playSubIndex() = 0;
    routeStart() = 0;
}

} // namespace mirel::app::story::rootvalues

// Read and written by the per-frame update.
namespace mirel::app::story::rootvalues {

std::uint8_t& jumpInProgress()
{
    return StoryFrameState::instance().jumpInProgress;
}
std::uint8_t& directLoad()
{
    return StoryFrameState::instance().directLoad;
}
std::uint8_t& directConfig()
{
    return StoryFrameState::instance().directConfig;
}
std::int32_t& blockingInt()
{
    return StoryFrameState::instance().blocking;
}
std::uint8_t& inputBlock()
{
    return StoryFrameState::instance().inputBlock;
}
std::uint8_t& quickLoad()
{
    return StoryFrameState::instance().quickLoad;
}

// The message window value, the save-block mask and the UI lock mask share this state object but
// are not touched here.
void resetPlayValues()
{
    StoryFrameState& state = StoryFrameState::instance();
    state.jumpInProgress = 0;
    state.directLoad = 0;
    state.directConfig = 0;
    state.blocking = 0;
    state.inputBlock = 0;
    state.quickLoad = 0;
}

} // namespace mirel::app::story::rootvalues
