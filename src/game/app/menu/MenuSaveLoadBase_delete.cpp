// Deleting a slot: the question, the removal (which the manager follows
// with a new slot list), the list rebuilt while the shown pictures stay,
// and the notice. Input stays locked from the yes until the notice shows.
#include "game/app/input/GameKeyMap.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSaveLoadBase.h"
#include "tvn/gui/GuiMenu.h"

namespace mirel::app::menu {
namespace {

using saveload::SaveloadManager;

// Does nothing when there is no key map instance.
void setKeyMapMenu(bool menu)
{
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        menu ? keys->setMenuMode() : keys->setSaveLoadMode();
    }
}

} // namespace

// Only steps 3 to 6 run with the game input locked: step 2 takes the lock as it moves to 3, and
// step 6 gives it back as it moves to 7. A new step between them must keep this range right.
void MenuSaveLoadBase::abandonDeletion()
{
    if (deletionStep_ >= 3 && deletionStep_ <= 6) {
        lockGameInput(false);
    }
    deletionTarget = -1;
    deletionStep_ = 0;
}

// Runs at most one step a call and keeps its place in deletionStep_, so the waits are spread over
// frames.
bool MenuSaveLoadBase::updateDeletion()
{
    SaveloadManager* saves = SaveloadManager::instance();
    switch (deletionStep_) {
    case 0:
        if (deletionTarget < 0) {
            return false;
        }
        setKeyMapMenu(true);
        setInputEnabled(false);
        if (layout() != nullptr) {
            layout()->setFocusNavigationEnabled(false);
        }
        deletionStep_ = 1;
        return false;
    case 1:
        dialogId_ = MenuApi::openYesNoDialog("string_save_delete_warn");
        MenuApi::useTitleDecideSe(dialogId_);
        deletionStep_ = 2;
        return false;
    case 2: {
        const std::int32_t answer = MenuApi::getResult(dialogId_);
        // A negative result means no answer yet, but only while the dialog exists. If it has gone,
        // the wait ends and counts as a refusal.
        if (answer < 0 && MenuApi::findObject(dialogId_) != nullptr) {
            return false;
        }
        setKeyMapMenu(false);
        MenuApi::requestClose(dialogId_);
        dialogId_ = 0;
        // Answer 0 is the yes. A refusal leaves before the lock and the removal, so step 8 has
        // neither to undo.
        if (answer != 0) {
            deletionStep_ = 8;
            return false;
        }
        lockGameInput(true);
        deletionStep_ = 3;
        return false;
    }
    case 3:
        // As in the refresh: the list's own request is finished here.
        if (updateThumbnailLoad() || (saves != nullptr && saves->isBusy())) {
            return false;
        }
        if (saves != nullptr) {
            saves->removeGameData(deletionTarget);
        }
        deletionStep_ = 4;
        return false;
    case 4:
        // A missing manager counts as finished, or the machine would wait here for good.
        if (saves == nullptr || !saves->isBusy()) {
            deletionStep_ = 5;
        }
        return false;
    case 5:
        rebuildList();
        deletionStep_ = 6;
        return false;
    case 6:
        runPictureMachines();
        // Pictures load one request at a time, so this step can last many frames.
        if (!everyPictureSettled()) {
            return false;
        }
        lockGameInput(false);
        dialogId_ = MenuApi::openOkDialogText("string_msg_deletedata");
        MenuApi::useTitleDecideSe(dialogId_);
        // The old pictures are held until each new one has been shown or given up.
        previousPictures_.clear();
        deletionStep_ = 7;
        return false;
    case 7:
        if (MenuApi::getResult(dialogId_) < 0 && MenuApi::findObject(dialogId_) != nullptr) {
            return false;
        }
        MenuApi::requestClose(dialogId_);
        dialogId_ = 0;
        deletionStep_ = 8;
        return false;
    // Refusal and success both come through here, and input returns on the second call after the
    // dialog closes.
    case 8:
        deletionStep_ = 9;
        return false;
    default:
        setInputEnabled(true);
        if (layout() != nullptr) {
            layout()->setFocusNavigationEnabled(true);
        }
        // Step 0 starts on any target of 0 or more, so leaving it set would ask the question
        // again.
        deletionTarget = -1;
        deletionStep_ = 0;
        return true;
    }
}

} // namespace mirel::app::menu
