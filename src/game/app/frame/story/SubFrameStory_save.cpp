// Saving: the quick save of the play actions, and saving to a slot from the
// story menu's save list (menu steps 5-7) with its overwrite confirmation.
// The save itself is the slot-save request that `Kag::update` serves, so
// the update keeps running (with the scenario clock paused) while it waits.
#include "game/app/story/StoryRootValues.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/menu/MenuDialogUtil.h"
#include "game/app/saveload/SaveloadAccess.h"

namespace mirel::app::frame::story {

using namespace storyframe;

namespace {

constexpr float kQuickSaveMessageSeconds = 3.0f;
// A request the player hears nothing for.
constexpr std::int32_t kUiSoundRefused = 8;
constexpr std::int32_t kUiSoundDone = 13;

// saveStep_ walks these in order, except that a new slot goes from kSaveAsk straight to
// kSaveRequest and a refused overwrite ends in kSaveCancelled. updateSaveMenu starts the walk by
// writing 0, so kSaveAsk must keep that value.
enum SaveStep : std::int32_t {
    kSaveAsk = 0,
    kSaveAnswer = 1,
    kSaveCancelled = 2,
    kSaveRequest = 3,
    kSaveWaitRequest = 4,
    kSaveSystem = 5,
    kSaveWaitSystem = 6,
    kSaveRefreshList = 7,
    kSaveWaitList = 8,
    kSaveWaitNotice = 9,
    kSaveDone = 10,
};

} // namespace

// True means that the save has been requested, not that it has been written.
bool SubFrameStory::quickSave()
{
    krkrz::KagRequests& requests = krkrz::Kag::moduleState().requests;
    const krkrz::GameStatics& statics = krkrz::GameStatics::instance();
    const krkrz::Kag::SavePosition position = krkrz::Kag::getSavePosition();
    const bool valid = !position.file.empty() && position.page >= 0;
    // Saving twice on one page is refused: with page 3 of a file in the quick save, another
    // request on page 3 of that file fails, while page 4 passes. An invalid position never counts
    // as the same.
    const bool samePosition = valid && position.file == statics.quickSaveFile && position.page == statics.quickSavePage;
    if (requests.quickSaveRequested != 0 || app::story::rootvalues::flagsWord() != 0 || samePosition) {
        playUiSound(kUiSoundRefused);
        return false;
    }
    playUiSound(kUiSoundDecide);
    addSystemMessage("string_msg_qsave", kQuickSaveMessageSeconds);
    krkrz::Kag::requestQuickSave();
    requests.inPlayMarkers = {1, 1};
    return true;
}

// Takes at most one step per call and returns 0 while under way, 1 after a save and 2 after a
// cancel. The list's choice must stay set throughout, since without it no step runs, and it also
// picks the wording of the final notice.
std::int32_t SubFrameStory::updateSaveToSlot()
{
    if (menuSave_.choice == menu::MenuSave::kChoiceNone) {
        return 0;
    }
    krkrz::KagRequests& requests = krkrz::Kag::moduleState().requests;
    switch (saveStep_) {
    case kSaveAsk:
        if (menuSave_.choice == menu::MenuSave::kChoiceExisting) {
            setSaveLoadKeyMode();
            selectId_ = menu::MenuApi::openYesNoDialog("string_save_overwrit_warn");
            saveStep_ = kSaveAnswer;
        } else {
            // Input stays locked from here, or from the confirmed overwrite, until the refreshed
            // list is in.
            mainFrame().setInputLocked(true);
            saveStep_ = kSaveRequest;
        }
        return 0;
    case kSaveAnswer: {
        const std::int32_t answer = menu::MenuApi::getResult(selectId_);
        // A negative answer means waiting only while the dialog exists. If the dialog has gone
        // without an answer, the code goes on and treats it as a cancel, so the step cannot hang.
        if (answer < 0 && menu::MenuApi::findObject(selectId_) != nullptr) {
            return 0;
        }
        setSaveLoadKeyMode();
        menu::MenuApi::requestClose(selectId_);
        selectId_ = 0;
        // Answer 0 is the consent to overwrite; anything else cancels.
        if (answer == 0) {
            mainFrame().setInputLocked(true);
            saveStep_ = kSaveRequest;
        } else {
            saveStep_ = kSaveCancelled;
        }
        return 0;
    }
    case kSaveCancelled:
        menuSave_.close();
        saveStep_ = kSaveAsk;
        return 2;
    case kSaveRequest:
        // selectId_ now holds the busy dialog, which stays up through the slot save, the system
        // save and the list refresh.
        selectId_ = menu::MenuApi::openSaveBusyDialog();
        krkrz::Kag::requestSlotSave(menuSave_.chosenSlot);
        requests.inPlayMarkers = {0, 0};
        saveStep_ = kSaveWaitRequest;
        return 0;
    case kSaveWaitRequest:
        // Both the request and the save manager's work must be over before the system data is
        // written.
        if (requests.slotSaveRequested == 0 && !saveload::saveloadBusy()) {
            saveStep_ = kSaveSystem;
        }
        return 0;
    case kSaveSystem:
        // Without a save manager this part is skipped, and the next step merely checks that
        // nothing is busy.
        if (auto* saves = saveload::SaveloadManager::instance()) {
            saves->saveSystemDataAsync(true);
        }
        saveStep_ = kSaveWaitSystem;
        return 0;
    case kSaveWaitSystem:
        if (!saveload::saveloadBusy()) {
            saveStep_ = kSaveRefreshList;
        }
        return 0;
    case kSaveRefreshList:
        // Held open until the list shows the new save.
        menuSave_.refreshRequest = true;
        menuSave_.holdOpen = true;
        saveStep_ = kSaveWaitList;
        return 0;
    case kSaveWaitList:
        if (!menuSave_.refreshed()) {
            return 0;
        }
        // The busy dialog is closed before selectId_ is reused for the notice; otherwise its id
        // would be lost.
        menu::MenuApi::requestClose(selectId_);
        playUiSound(kUiSoundDone);
        // Unlocked before the notice opens, since that one waits for the player.
        mainFrame().setInputLocked(false);
        selectId_ = menu::MenuApi::openOkDialogText(
            menuSave_.choice == menu::MenuSave::kChoiceExisting ? "string_msg_overwrite" : "string_msg_newdata");
        saveStep_ = kSaveWaitNotice;
        return 0;
    case kSaveWaitNotice:
        // A notice that no longer exists counts as confirmed.
        if (menu::MenuApi::getResult(selectId_) >= 0 || menu::MenuApi::findObject(selectId_) == nullptr) {
            menu::MenuApi::requestClose(selectId_);
            selectId_ = 0;
            saveStep_ = kSaveDone;
        }
        return 0;
    default:
        menuSave_.close();
        saveStep_ = kSaveAsk;
        return 1;
    }
}

// Keeps the save list running in all its menu steps and moves between the list, the save to a slot
// and the notice of full slots.
void SubFrameStory::updateSaveMenu(float dt)
{
    menuSave_.update(dt);
    switch (menuStep_) {
    case kMenuSave:
        menuSave_.closeOnCancel();
        // Pressing a menu button other than Save also leaves the list; Save alone is masked out
        // and does not close it.
        if (menuSave_.closeRequest || menuSave_.isClosing() || (menuStoryMain_.buttonBits & ~kButtonSave) != 0) {
            // The list's thumbnails are read into the menu: it stays until
            // they are in.
            if (menuSave_.updateThumbnailLoad()) {
                // Returning before closeRequest and buttonBits are cleared keeps the wish to close
                // alive for the next frame.
                return;
            }
            menuSave_.closeRequest = false;
            hideMenuLayout("f_savegame");
            setMenuKeyMode();
            menuStep_ = kMenuFunctionClosing;
        } else if (menuSave_.choice != menu::MenuSave::kChoiceNone) {
            saveStep_ = 0;
            // Switched once on entering the save and once more on either way out, so these calls
            // must stay paired or the scenario's pause ends up reversed.
            krkrz::Kag::switchPause();
            menuStep_ = kMenuSaveToSlot;
        }
        menuStoryMain_.clearSelect();
        menuStoryMain_.buttonBits = 0;
        menuStoryMain_.updateLoadButton();
        break;
    case kMenuSaveToSlot:
        switch (updateSaveToSlot()) {
        case 1:
            hideMenuLayout("f_savegame");
            krkrz::Kag::switchPause();
            menuStep_ = kMenuFunctionClosing;
            menuStoryMain_.updateLoadButton();
            break;
        case 2:
            menuSave_.close();
            krkrz::Kag::switchPause();
            menuStep_ = kMenuSave;
            break;
        default:
            // The slot save is served in this update; without it kSaveWaitRequest would never end.
            krkrz::Kag::update(dt);
            break;
        }
        break;
    case kMenuSaveSlotFull:
        if (slotFullAnswered()) {
            menuStep_ = kMenuSave;
        }
        break;
    default:
        break;
    }
}

// Opens the dialog on the first call and polls it on later ones, with dialogId_ 0 standing for no
// dialog. Resetting the id at the end lets the next use open a fresh one.
bool SubFrameStory::slotFullAnswered()
{
    if (dialogId_ == 0) {
        dialogId_ = menu::MenuDialogUtil::add("string_sys_saveslot_full", nullptr, nullptr, nullptr);
    }
    const std::int32_t answer = menu::MenuDialogUtil::updateOk(dialogId_);
    // kUnknown ends the wait just as kYes does.
    if (answer != menu::MenuDialogUtil::kYes && answer != menu::MenuDialogUtil::kUnknown) {
        return false;
    }
    menu::MenuDialogUtil::remove(dialogId_);
    dialogId_ = 0;
    return true;
}

} // namespace mirel::app::frame::story
