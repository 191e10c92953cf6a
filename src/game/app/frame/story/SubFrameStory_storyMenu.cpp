// State 4, the in-story main menu: choosing a function menu, opening it once
// its layout is loaded, running the flowchart, companion, weapon and key
// guide menus, and closing back to the menu or to play. The configuration
// steps are in SubFrameStory_config.cpp.
#include <algorithm>

#include "game/app/story/StoryRootValues.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/saveload/SaveloadAccess.h"

namespace mirel::app::frame::story {

using namespace storyframe;

namespace {

// The menus ignore their own buttons this long after they open.
constexpr float kInputGuardSeconds = 0.4f;
constexpr float kFlowchartJumpFadeSeconds = 0.5f;

// Function menu kinds.
enum MenuKind : std::int32_t {
    // These values index kFunctionMenuNames, so the two orders must match. openMenuKind_ holds one
    // of them, or -1 while no function menu is being opened or shown.
    kKindSave = 0,
    kKindLoad = 1,
    kKindFlowchart = 2,
    kKindCompanion = 3,
    kKindWeapons = 4,
    kKindConfig = 5,
    kKindKeyGuide = 6,
};

// Counts the time since opening and stops at the limit: 0.39 s plus a 0.02 s frame gives 0.41,
// which is cut to 0.4. It can run on each frame without the value growing further.
void addGuard(float& guard, float dt)
{
    guard = std::min(guard + dt, kInputGuardSeconds);
}

} // namespace

// Runs one menu step per frame. A step moves on by setting menuStep_, which takes effect on the
// next frame, while the return value goes to runState's caller: 0 stays in this state, a positive
// value switches the story state and kLeave ends the frame.
std::int32_t SubFrameStory::updateStoryMenu(float dt)
{
    std::int32_t result = 0;
    switch (menuStep_) {
    case kMenuShown:
        result = updateMainMenu(dt);
        break;
    case kMenuBackToTitle:
    case kMenuReplayEnd:
        result = updateMenuLeaveConfirm();
        break;
    case kMenuSave:
    case kMenuSaveToSlot:
    case kMenuSaveSlotFull:
        updateSaveMenu(dt);
        break;
    case kMenuLoad:
    case kMenuLoadFromSlot:
        result = updateLoadMenu(dt);
        break;
    case kMenuClosing:
        // updateMainMenu only started the hiding. The background and the story view wait until the
        // menu reports itself closed, and the direct return skips the line below that turns
        // drawing off.
        if (!menuStoryMain_.isOpen()) {
            menuCommonBg_.setOpen(false);
            returnToStoryView();
            drawEnabled_ = true;
            return kStatePlay;
        }
        break;
    case kMenuFunctionClosing:
        updateFunctionMenuClosing();
        break;
    case kMenuFlowchart:
        updateFlowchart(dt);
        break;
    case kMenuFlowchartAutosave:
        // The module is updated here only while the autosave request stands. The first frame that
        // finds it cleared starts the fade instead, so the scenario does not advance under the
        // fade.
        if (krkrz::Kag::moduleState().requests.autoSaveRequested != 0) {
            krkrz::Kag::update(dt);
        } else {
            fadeToBlack(kFlowchartJumpFadeSeconds);
            menuStep_ = kMenuFlowchartFade;
        }
        break;
    case kMenuFlowchartFade:
        // The scene flow restarts the story at the jump target the
        // flowchart stored in the root.
        if (fadeFinished()) {
            return kLeave;
        }
        break;
    case kMenuCompanion:
        menuTalvek_.update(dt);
        menuTalvek_.closeOnCancel();
        // Any main menu button closes this screen, its own included, so buttonBits must be zero
        // when the screen opens. updateMainMenu clears it for that reason.
        if (menuTalvek_.closeRequest || menuTalvek_.isClosing() || menuStoryMain_.buttonBits != 0) {
            hideMenuLayout("f_talvek");
            changeView("storymenu");
            menuStep_ = kMenuFunctionClosing;
        }
        break;
    case kMenuWeapons:
        addGuard(menuStoryMain_.guardTime, dt);
        addGuard(menuWeapon_.guardTime, dt);
        menuWeapon_.closeOnCancel();
        // The weapons button itself is masked out, so pressing the entry of the screen already
        // shown does nothing. Another button closes the screen and its bit stays set for
        // updateFunctionMenuClosing.
        if (menuWeapon_.closeRequest || menuWeapon_.isClosing() || (menuStoryMain_.buttonBits & ~kButtonWeapons) != 0) {
            closeFunctionMenu("f_weapon");
        }
        break;
    case kMenuConfigFirst:
    case kMenuConfigLeave:
    case kMenuConfigLeaveFade:
    case kMenuConfigReload:
    case kMenuConfigSaveWait:
        result = updateConfigMenu(dt);
        break;
    case kMenuKeyGuide:
        addGuard(keyGuideGuard_, dt);
        menuKeyGuide_.closeOnCancel();
        if (keyGuideBack_ || menuKeyGuide_.closeRequest || (menuStoryMain_.buttonBits & ~kButtonKeyGuide) != 0) {
            keyGuideBack_ = false;
            closeFunctionMenu("f_keyguide");
        }
        break;
    case kMenuWaitLayout:
        // openMenuKind_ is -1 when nothing is being opened. Checking the range first keeps a bad
        // value from indexing the name table and sends the menu back through the closing step.
        if (openMenuKind_ < 0 || openMenuKind_ >= kFunctionMenuCount) {
            menuStep_ = kMenuFunctionClosing;
        } else if (layoutLoaded(kFunctionMenuNames[static_cast<std::size_t>(openMenuKind_)])) {
            showMenuLayout(kFunctionMenuNames[static_cast<std::size_t>(openMenuKind_)]);
            menuStep_ = menuAfterOpen_;
        }
        break;
    default:
        break;
    }
    // The scene is not redrawn behind an open menu.
    if (result == 0) {
        drawEnabled_ = false;
    }
    return result;
}

// Handles closing first and then the buttons in a fixed order, so a close request wins over a
// button and save wins over load when several arrive in one frame. The result is 0 on each path,
// because changes go through menuStep_.
std::int32_t SubFrameStory::updateMainMenu(float dt)
{
    addGuard(menuStoryMain_.guardTime, dt);
    menuStoryMain_.oneShot = false;
    menuStoryMain_.closeOnCancel();
    if ((requestBits_ & requestBit(kRequestClose)) != 0 || menuStoryMain_.closeRequest) {
        menuStoryMain_.closeRequest = false;
        hideMenuLayout("storymenu");
        hideLayout("f_commenubg", kMenuHideSeconds);
        changeView("story");
        menuStep_ = kMenuClosing;
        return 0;
    }
    const std::uint32_t bits = menuStoryMain_.buttonBits;
    std::int32_t kind = -1;
    std::int32_t step = 0;
    if ((bits & kButtonSave) != 0) {
        kind = kKindSave;
        // A negative number means that no slot is free. The manager is asked only when its list is
        // ready; until then full stays false and the ordinary save step is taken.
        const bool full =
            saveload::saveloadListReady() && saveload::SaveloadManager::instance()->getEmptyContextNum() < 0;
        step = full ? kMenuSaveSlotFull : kMenuSave;
        setSaveLoadKeyMode();
    } else if ((bits & kButtonLoad) != 0) {
        kind = kKindLoad;
        step = kMenuLoad;
        setSaveLoadKeyMode();
    } else if ((bits & kButtonFlowchart) != 0) {
        // During a flowchart replay this entry leads to the confirmation for ending the replay,
        // and the chart is not opened.
        if (krkrz::StoryFrameState::instance().flowchartReplay) {
            menuStep_ = kMenuReplayEnd;
            return 0;
        }
        kind = kKindFlowchart;
        step = kMenuFlowchart;
        setFlowchartKeyMode();
    } else if ((bits & kButtonCompanion) != 0) {
        kind = kKindCompanion;
        step = kMenuCompanion;
    } else if ((bits & kButtonWeapons) != 0) {
        kind = kKindWeapons;
        step = kMenuWeapons;
    } else if ((bits & kButtonConfig) != 0) {
        kind = kKindConfig;
        step = kMenuConfigFirst;
        reloadStep_ = 0;
    } else if ((bits & kButtonKeyGuide) != 0) {
        kind = kKindKeyGuide;
        step = kMenuKeyGuide;
    } else if ((bits & kButtonTitle) != 0) {
        menuStep_ = app::story::rootvalues::sceneReplayMode() ? kMenuReplayEnd : kMenuBackToTitle;
        return 0;
    }
    if (kind < 0) {
        return 0;
    }
    // The press is used up before the busy check. If the GUI is busy it is dropped, input is
    // enabled again and the player has to press once more.
    menuStoryMain_.buttonBits = 0;
    if (guiBusy()) {
        menuStoryMain_.setInputEnabled(true);
        return 0;
    }
    openMenuKind_ = kind;
    const char* name = kFunctionMenuNames[static_cast<std::size_t>(kind)];
    // A layout already in memory opens in this frame. Otherwise the target step is kept in
    // menuAfterOpen_, and kMenuWaitLayout checks each frame until the layout can be shown.
    if (layoutLoaded(name)) {
        showMenuLayout(name);
        menuStep_ = step;
    } else {
        loadMenu(name);
        menuAfterOpen_ = step;
        menuStep_ = kMenuWaitLayout;
    }
    return 0;
}

// Second half of closing any function menu: the callers start the hiding, and this waits until all
// seven are closed and the GUI is idle. Only then does the main menu become active again.
void SubFrameStory::updateFunctionMenuClosing()
{
    const menu::MenuBase* functionMenus[] = {&menuSave_,   &menuLoad_,   &menuFlowchart_, &menuTalvek_,
                                             &menuWeapon_, &menuConfig_, &menuKeyGuide_};
    const bool anyOpen = std::any_of(std::begin(functionMenus), std::end(functionMenus),
                                     [](const menu::MenuBase* menu) { return menu->isOpen(); });
    if (anyOpen || guiBusy()) {
        return;
    }
    // A value of 0 or 1 counts as no choice and is cleared. A larger one, such as 4, is kept, so
    // updateMainMenu reads it on the next frame and the player goes from one function menu
    // straight to another.
    const bool noButton = menuStoryMain_.buttonBits < 2;
    if (noButton) {
        menuStoryMain_.clearSelect();
        menuStoryMain_.buttonBits = 0;
        menuStoryMain_.setInputEnabled(true);
    }
    menuStoryMain_.functionMenuOpen = false;
    // The function menu's opening closed the main menu; it shows again and
    // takes the keys back, with the focus on the entry that opened the
    // closed screen.
    menuStoryMain_.setOpen(true);
    changeView("storymenu");
    // After the config menu with a return button recorded, the focus is not set here. The kind is
    // read before it is reset to -1 below, so these steps must keep their order.
    if (openMenuKind_ != kKindConfig || configReturnButton_.empty()) {
        menuStoryMain_.focusOpener(openMenuKind_);
    }
    openMenuKind_ = -1;
    menuStep_ = kMenuShown;
}

// Closing is tested before a chosen scene, so it wins if both are set. Another main menu button
// closes the chart only while no scene is in progress; the chart's own close request works at any
// time.
void SubFrameStory::updateFlowchart(float dt)
{
    flowchartShown_ = true;
    menuFlowchart_.update(dt);
    menuFlowchart_.closeOnCancel();
    const bool otherButton = (menuStoryMain_.buttonBits & ~kButtonFlowchart) != 0;
    if (menuFlowchart_.closeRequest || (!menuFlowchart_.sceneInProgress() && otherButton)) {
        menuFlowchart_.closeRequest = false;
        hideMenuLayout("f_flowchart");
        setMenuKeyMode();
        flowchartShown_ = false;
        menuStep_ = kMenuFunctionClosing;
    } else if (menuFlowchart_.sceneChosen) {
        // Step 11 waits while the module carries the autosave out.
        autosaveForFlowchart();
        setMenuKeyMode();
        // A chosen scene does not lead back to the menu: autosave, fade and kLeave follow. Input
        // therefore goes off here, and closing is not tested again.
        menuStoryMain_.setInputEnabled(false);
        menuStoryMain_.leaving = true;
        flowchartShown_ = false;
        menuStep_ = kMenuFlowchartAutosave;
    }
    // Cleared on each frame, so a button that closed the chart does not also open its own menu
    // afterwards, unlike with the weapons and key guide screens.
    menuStoryMain_.buttonBits = 0;
}

// Only starts the closing. buttonBits is left alone on purpose, since updateFunctionMenuClosing
// uses it to decide whether another entry was chosen.
void SubFrameStory::closeFunctionMenu(const char* layout)
{
    hideMenuLayout(layout);
    changeView("storymenu");
    menuStep_ = kMenuFunctionClosing;
}

} // namespace mirel::app::frame::story
