// The save and load menus opened straight from play (states 9 and 10): the
// wait for the slot list, the list, the slot's save or load, and the way
// back to the story view.
#include <algorithm>
#include <array>

#include "dravel/fw/frame/MainFrame.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/saveload/SaveloadAccess.h"

namespace mirel::app::frame::story {

using namespace storyframe;

namespace {

// A ready list alone does not end the wait: more than this much time must also have passed since
// startSlotListWait zeroed the timer.
constexpr float kListWaitSeconds = 1.0f;
constexpr std::int32_t kSaveMenuKind = 0;
constexpr std::int32_t kLoadMenuKind = 1;

// Both menus keep their step in directMenuStep_, so value 4 means the slot-full dialog while
// saving but the close while loading. The closing values have no case of their own in either
// switch and land in default, so a step added here needs an explicit case in the menu that uses
// it.
enum DirectStep : std::int32_t {
    kDirectOpen = 0,
    kDirectWaitList = 1,
    kDirectList = 2,
    kDirectSlot = 3,
    // Save: the slot-full dialog, then the close. Load: the close.
    kDirectSlotFull = 4,
    kDirectLoadClosing = 4,
    kDirectSaveClosing = 5,
};

} // namespace

// Goes back to the open step, not on to the list, so the open step runs again, finds the list
// ready and shows the layout. With dt at 0.5 the timer reads 0.5, then 1.0, which is not yet
// greater than the limit, and the third call at 1.5 ends the wait.
void SubFrameStory::waitForSaveList(float dt)
{
    waitTime_ += dt;
    if (saveload::saveloadListReady() && waitTime_ > kListWaitSeconds) {
        if (auto* engine = dravel::fw::frame::mainFrameInstance()) {
            engine->clearWaiting();
        }
        waitPushed_ = 0;
        directMenuStep_ = kDirectOpen;
    }
}

// Zeroes the timer because waitForSaveList only adds to it. The caller sets the waiting step
// itself.
void SubFrameStory::startSlotListWait()
{
    waitTime_ = 0.0f;
    if (auto* engine = dravel::fw::frame::mainFrameInstance()) {
        engine->pushWaiting(false);
    }
    waitPushed_ = 1;
}

// Runs one step per call. The result is 0 as long as the menu is in use and kStatePlay once it has
// closed.
std::int32_t SubFrameStory::updateDirectSave(float dt)
{
    // Only starts the close. The closing step then holds the state until the menu and its
    // background no longer report open.
    const auto leaveList = [this] {
        hideMenuLayout("f_savegame");
        hideLayout("f_commenubg", kMenuHideSeconds);
        changeView("story");
        directMenuStep_ = kDirectSaveClosing;
    };
    switch (directMenuStep_) {
    case kDirectOpen:
        openMenuKind_ = kSaveMenuKind;
        if (!saveload::saveloadListReady()) {
            startSlotListWait();
            directMenuStep_ = kDirectWaitList;
            return 0;
        }
        // Drops selections and button bits from before the menu opened; the list step would
        // otherwise read a leftover button as a request to leave.
        menuStoryMain_.clearSelect();
        menuStoryMain_.buttonBits = 0;
        // If the layout is not loaded yet, the step stays at open and the next call tries again.
        if (layoutLoaded("f_savegame")) {
            showMenuLayout("f_savegame", "f_savegame2");
            directMenuStep_ =
                saveload::SaveloadManager::instance()->getEmptyContextNum() < 0 ? kDirectSlotFull : kDirectList;
        }
        return 0;
    case kDirectWaitList:
        waitForSaveList(dt);
        return 0;
    case kDirectList:
        menuSave_.update(dt);
        menuSave_.closeOnCancel();
        // Apart from the menu's own close, any main menu button except Save leaves the list. With
        // only kButtonSave set the mask gives 0 and the list stays; with a second bit set the
        // result is non-zero.
        if (menuSave_.closeRequest || menuSave_.isClosing() || (menuStoryMain_.buttonBits & ~kButtonSave) != 0) {
            // Leaving is held back while a thumbnail load is still running. closeRequest is
            // cleared only when the leave goes ahead, so a held request is not dropped here.
            if (!menuSave_.updateThumbnailLoad()) {
                menuSave_.closeRequest = false;
                leaveList();
            }
        } else if (menuSave_.choice != menu::MenuSave::kChoiceNone) {
            // The slot save starts from its first step. switchPause is called once here and once
            // on either way out of the slot step, so the calls must stay paired.
            saveStep_ = 0;
            krkrz::Kag::switchPause();
            directMenuStep_ = kDirectSlot;
        }
        menuStoryMain_.clearSelect();
        menuStoryMain_.buttonBits = 0;
        return 0;
    case kDirectSlot:
        menuSave_.update(dt);
        // Result 1 leaves the menu, 2 goes back to the list, and anything else means the save is
        // still going on, during which Kag is updated from here.
        switch (updateSaveToSlot()) {
        case 1:
            leaveList();
            krkrz::Kag::switchPause();
            break;
        case 2:
            menuSave_.close();
            krkrz::Kag::switchPause();
            directMenuStep_ = kDirectList;
            break;
        default:
            krkrz::Kag::update(dt);
            break;
        }
        return 0;
    case kDirectSlotFull:
        if (slotFullAnswered()) {
            directMenuStep_ = kDirectList;
        }
        return 0;
    default:
        // Play resumes only after both have closed; until then the resets below must not run.
        if (menuSave_.isOpen() || menuCommonBg_.isOpen()) {
            return 0;
        }
        openMenuKind_ = -1;
        krkrz::StoryFrameState::instance().openSaveMenu = false;
        returnToStoryView();
        drawEnabled_ = true;
        return kStatePlay;
    }
}

// Follows the same path as updateDirectSave, but without the slot-full step and without pausing or
// updating Kag around the slot step.
std::int32_t SubFrameStory::updateDirectLoad(float dt)
{
    switch (directMenuStep_) {
    case kDirectOpen:
        openMenuKind_ = kLoadMenuKind;
        if (!saveload::saveloadListReady()) {
            startSlotListWait();
            directMenuStep_ = kDirectWaitList;
            return 0;
        }
        if (layoutLoaded("f_loadgame")) {
            showMenuLayout("f_loadgame", "f_loadgame2");
            directMenuStep_ = kDirectList;
        }
        return 0;
    case kDirectWaitList:
        waitForSaveList(dt);
        return 0;
    case kDirectList:
        menuLoad_.update(dt);
        menuLoad_.closeOnCancel();
        if (menuLoad_.closeRequest || menuLoad_.isClosing() || (menuStoryMain_.buttonBits & ~kButtonLoad) != 0) {
            if (!menuLoad_.updateThumbnailLoad()) {
                menuLoad_.closeRequest = false;
                hideMenuLayout("f_loadgame");
                hideLayout("f_commenubg", kMenuHideSeconds);
                changeView("story");
                directMenuStep_ = kDirectLoadClosing;
            }
        } else if (menuLoad_.pickMade && !refuseLoadChoice()) {
            // Reached only for a pick that refuseLoadChoice let through; a refused one leaves the
            // step at the list.
            loadStep_ = 0;
            directMenuStep_ = kDirectSlot;
        }
        menuStoryMain_.clearSelect();
        menuStoryMain_.buttonBits = 0;
        return 0;
    case kDirectSlot:
        menuLoad_.update(dt);
        switch (updateLoadFromSlot()) {
        case 1:
            // A finished load leaves the state from here and does not pass through the closing
            // step.
            return kStateLeaveAfterFade;
        case 2:
            menuLoad_.close();
            directMenuStep_ = kDirectList;
            break;
        default:
            break;
        }
        return 0;
    default:
        if (menuLoad_.isOpen() || menuCommonBg_.isOpen()) {
            return 0;
        }
        openMenuKind_ = -1;
        app::story::rootvalues::directLoad() = 0;
        returnToStoryView();
        drawEnabled_ = true;
        return kStatePlay;
    }
}

std::int32_t SubFrameStory::updateDirectConfig(float dt)
{
    // Steps 1-5 run the story menu's configuration steps; only where a
    // normal close leads differs.
    constexpr std::int32_t kConfigOpen = 0;
    constexpr std::int32_t kConfigClosing = 6;
    // The index is directMenuStep_ and the value is the menu step it stands for, so the order
    // matters: step 1 runs as kMenuConfigFirst and step 5 as kMenuConfigSaveWait.
    constexpr std::array<std::int32_t, kConfigClosing> kAsMenuStep = {
        kMenuShown, kMenuConfigFirst, kMenuConfigLeave, kMenuConfigLeaveFade, kMenuConfigReload, kMenuConfigSaveWait};
    if (directMenuStep_ == kConfigOpen) {
        if (layoutLoaded("f_config")) {
            showMenuLayout("f_config", "f_config2");
            directMenuStep_ = 1;
        }
        return 0;
    }
    // Step 0 was handled above, so this catches everything outside 1 to 5, which also keeps the
    // table index below in range.
    if (directMenuStep_ < kConfigOpen || directMenuStep_ >= kConfigClosing) {
        if (menuConfig_.isOpen() || menuCommonBg_.isOpen()) {
            return 0;
        }
        openMenuKind_ = -1;
        app::story::rootvalues::directConfig() = 0;
        returnToStoryView();
        drawEnabled_ = true;
        return kStatePlay;
    }
    // updateConfigMenu works on menuStep_, so the story menu's own value is set aside, replaced
    // for the call and put back before returning.
    const std::int32_t storyMenuStep = menuStep_;
    menuStep_ = kAsMenuStep[static_cast<std::size_t>(directMenuStep_)];
    const std::int32_t result = updateConfigMenu(dt);
    if (menuStep_ == kMenuFunctionClosing) {
        hideLayout("f_commenubg", kMenuHideSeconds);
        changeView("story");
        directMenuStep_ = kConfigClosing;
    } else {
        // Turns the step the call left behind into an index again. kMenuShown gives 0 and reopens
        // the layout; a step that is not in the table gives 6, which equals kConfigClosing.
        const auto* step = std::find(kAsMenuStep.begin(), kAsMenuStep.end(), menuStep_);
        directMenuStep_ = static_cast<std::int32_t>(step - kAsMenuStep.begin());
    }
    menuStep_ = storyMenuStep;
    return result;
}

} // namespace mirel::app::frame::story
