/*
 * Opens the boot menu on start, polls it in each update until a button is chosen, and removes it
 * at the end. Both screen fades are left out while the root frame's fadeLocked_ is set. removeMenu
 * serves the teardown as well as the destructor and clears its pointer, so a second call does
 * nothing.
 */
#include "game/app/frame/debugtop/SubFrameDebugTop.h"

#include "game/app/debug/DebugMenuManager.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/vfx/VfxManager.h"

namespace mirel::app::frame::debugtop {
namespace {

constexpr std::int32_t kLastExitCode = 5;

bool fadeHeld()
{
    return MainFrame::instance != nullptr && MainFrame::instance->fadeLocked_;
}

} // namespace

SubFrameDebugTop::~SubFrameDebugTop()
{
    removeMenu();
}

std::int32_t SubFrameDebugTop::onInitialize()
{
    if (vfx::VfxManager* vfx = vfx::VfxManager::instance(); vfx != nullptr && !fadeHeld()) {
        vfx->fadeFromBlack(0.0f);
    }
    if (gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance()) {
        // Overwrites a route and day stored earlier, for example by the debug story scene, so that
        // they do not carry over into the next start.
        gamedata::flowdata::debugJump(*root) = {-1, -1, -1, -1};
    }
    if (debug::DebugMenuManager* menus = debug::DebugMenuManager::instance()) {
        dbgmenutop_ = menus->createTopMenu();
    }
    MIREL_ASSERT(dbgmenutop_ != 0);
    return 1;
}

std::int32_t SubFrameDebugTop::onUpdate(float)
{
    // Once a choice has been reported, the menu is no longer polled.
    if (exitState_ != 0) {
        return 1;
    }
    if (dbgmenutop_ == nullptr) {
        return 0;
    }
    const std::int32_t chosen = dbgmenutop_->update();
    // Anything outside 1 to kLastExitCode counts as no choice and keeps the menu open.
    if (chosen < 1 || chosen > kLastExitCode) {
        return 0;
    }
    exitState_ = 1;
    return chosen;
}

std::int32_t SubFrameDebugTop::onTerminate()
{
    removeMenu();
    if (vfx::VfxManager* vfx = vfx::VfxManager::instance(); vfx != nullptr && !fadeHeld()) {
        vfx->fadeToBlack(0.0f);
    }
    return 1;
}

void SubFrameDebugTop::removeMenu()
{
    if (dbgmenutop_ == nullptr) {
        return;
    }
    if (debug::DebugMenuManager* menus = debug::DebugMenuManager::instance()) {
        menus->remove(dbgmenutop_);
    }
    dbgmenutop_ = nullptr;
}

} // namespace mirel::app::frame::debugtop
