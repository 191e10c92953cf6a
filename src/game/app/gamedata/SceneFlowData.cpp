/*
 * Gives the numbered fields of the two game-data roots readable names. The accessors that take a
 * root return references into it, except for the combined continue test, so a caller reads and
 * writes the game data directly and must not keep the reference longer than the root. Nothing is
 * cached or checked here, and renumbering a root's fields means changing the matching accessor.
 */
#include "game/app/gamedata/SceneFlowData.h"

#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"

namespace mirel::app::gamedata::flowdata {

// The pairs and the pending jump sit on values the root's reset sets to -1
// (none), so a fresh play-through neither continues nor restarts the story.
std::int32_t& continueSlot(cmn::GameDataRoot& root)
{
    return root.frameValue2;
}
std::int32_t& continueKind(cmn::GameDataRoot& root)
{
    return root.frameValue3;
}
bool hasContinue(cmn::GameDataRoot& root)
{
    return continueSlot(root) != -1 || continueKind(root) != -1;
}
std::uint8_t& playModeFlags(cmn::GameDataRoot& root)
{
    return root.frameValue1;
}
std::int32_t& endingNumber(cmn::GameDataRoot& root)
{
    return root.frameValue4;
}
std::int32_t& endingPending(cmn::GameDataRoot& root)
{
    return root.frameValue7;
}
std::int32_t& pendingJump(cmn::GameDataRoot& root)
{
    return root.frameValue20;
}
std::array<std::int32_t, 3>& flowJump(cmn::GameDataRoot& root)
{
    return root.pendingPosition1;
}
std::array<std::int32_t, 4>& debugJump(cmn::GameDataRoot& root)
{
    return root.pendingPosition2;
}
std::uint8_t& storyTextShown(cmn::GameDataRoot& root)
{
    return root.frameValue23;
}
std::uint8_t& textWindowUncovered(cmn::GameDataRoot& root)
{
    return root.frameValue24;
}

// The two roots number their fields separately: value 1 is the play mode in the common root and
// this notice in the product root.
std::uint8_t& newRouteNotice1(zym::GameDataRoot& root)
{
    return root.frameValue1;
}
std::uint8_t& newRouteNotice2(zym::GameDataRoot& root)
{
    return root.frameValue2;
}
std::uint8_t& autosaveNotice(zym::GameDataRoot& root)
{
    return root.frameValue3;
}
std::uint8_t& memoryRequest(zym::GameDataRoot& root)
{
    return root.frameValue4;
}
std::uint8_t& galleryRequest(zym::GameDataRoot& root)
{
    return root.frameValue5;
}
std::int32_t& returnFocus(zym::GameDataRoot& root)
{
    return root.frameValue19;
}
std::int32_t& currentRoute(zym::GameDataRoot& root)
{
    return root.context.route;
}
std::uint8_t& systemFlags(zym::GameDataRoot& root)
{
    return root.frameValue8;
}

bool debugOpenStatusFull()
{
    // Looks up the root itself, so it can be asked before a common root exists.
    const auto* common = cmn::GameDataRoot::instance();
    return common != nullptr && common->frameValue10 != 0;
}

const std::array<const char*, 4>& affinityFlagNames()
{
    // Callers index this by position, so the order is part of the contract. The texts are
    // literals, and their pointers stay valid for the whole run.
    static const std::array<const char*, 4> kNames = {"fケストル好感度", "fユン好感度", "fペローラ好感度",
                                                      "fトヴラ好感度"};
    return kNames;
}

} // namespace mirel::app::gamedata::flowdata
