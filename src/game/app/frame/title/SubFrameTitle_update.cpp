// onUpdate: the step machine, the main menu's dispatch, the exit and load
// confirmations and the configuration flow. The gallery's steps are in
// SubFrameTitle_gallery.cpp.
#include <string>

#include "dravel/fw/input/Input.h"
#include "game/app/frame/title/SubFrameTitle.h"
#include "game/app/frame/title/SubFrameTitle_local.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuDialogUtil.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::frame::title {

using namespace titleframe;

namespace {

// Drives the title one step per frame: runStep acts on step_, and a step it sets takes effect on
// the next call. The main menu's result bits choose a submenu or an exit; submenus come back
// through MENU_RETURN_WAIT, while exits pass through FINISH or go straight to EXIT, whose code
// tells the caller what follows. showMenu and hideMenu keep the menus' open marks in line with the
// layouts, and the waiting steps and pointer routing depend on those marks. Save waits compare
// time_ with the moment the save began.
constexpr float kConfigSaveMessageSeconds = 0.8f;
constexpr float kLanguageSaveMessageSeconds = 0.5f;
// Longer than the 0.8 s message, so the text has run out before the settings close. The language
// pair keeps the same order, 0.6 against 0.5.
constexpr float kConfigSaveHoldSeconds = 1.0f;
constexpr float kLanguageSaveHoldSeconds = 0.6f;
constexpr float kLanguageFadeSeconds = 0.3f;
// Returned straight from LANGUAGE_FADE_WAIT, apart from the codes 1 and 2 that EXIT reports in
// this file's flow.
constexpr std::int32_t kLanguageExitCode = 7;
// The game text table's entry of the not-recommended-device notice.
constexpr std::int32_t kDeviceNoticeText = 6151;

// Stand-in: the game text table plugs in here; until it does the notice
// names its entry.
std::string gameText(std::int32_t entry)
{
    return "text_" + std::to_string(entry);
}

} // namespace

std::int32_t SubFrameTitle::onUpdate(float dt)
{
    // Advanced before the step runs, so the save holds and the rapid-press guard measure against
    // the current frame.
    time_ += dt;
    // Without menus MenuApi was not initialized, so it must not be updated.
    if (menusLoaded_) {
        menu::MenuApi::update(dt);
    }
    updateCursorDelay();
    return runStep(dt);
}

void SubFrameTitle::updateCursorDelay()
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    if (input == nullptr) {
        return;
    }
    // Keys and pad are tested first because the second test is also true for the keyboard;
    // swapped, a key press would give the cursor 5 seconds instead of 0.01. With no input the last
    // delay stands.
    if (input->keyboard().inputSeen() || input->isPadOrAxisActive()) {
        setCursorHideDelay(kCursorHideAfterKeys);
    } else if (input->isKeyboardOrMouseActive()) {
        setCursorHideDelay(kCursorHideAfterMouse);
    }
}

// Returns 0 while the title goes on and a positive exit code when it is over.
std::int32_t SubFrameTitle::runStep(float dt)
{
    switch (step_) {
    case START:
        startStep();
        break;
    case ACHIEVEMENT_CHECK:
        checkAchievements();
        if (handoverFlags().notRecommendedDevice) {
            dialogId_ = menu::MenuApi::openOkDialogText(gameText(kDeviceNoticeText));
            step_ = NOTICE_WAIT;
        } else {
            step_ = MAIN_MENU;
        }
        break;
    case NOTICE_WAIT:
        // A negative result means the dialog has no answer yet; the other dialog waits read it the
        // same way.
        if (menu::MenuApi::getResult(dialogId_) >= 0) {
            menu::MenuApi::requestClose(dialogId_);
            dialogId_ = 0;
            step_ = MAIN_MENU;
        }
        break;
    case MAIN_MENU:
        menuTitle_.update(dt);
        dispatchMainMenu();
        break;
    case EXIT_CONFIRM:
        updateExitConfirm();
        break;
    case MENU_RETURN_WAIT:
        // A closing menu still counts as open, so the main menu comes back only after the
        // transitions have ended.
        if (!menuLoad_.isOpen() && !menuConfig_.isOpen() && !menuGallery_.isOpen()) {
            holdMenuBgm(kTitleMusic);
            menuTitle_.enterMainMenu();
            menuTitle_.setInputEnabled(true);
            menuTitle_.forceMainMenu();
            step_ = MAIN_MENU;
        }
        break;
    case LOAD_MENU:
        menuLoad_.update(dt);
        // Must run before closeRequest is read below, so a cancel in this frame is seen at once.
        menuLoad_.closeOnCancel();
        // A picked slot wins over a close request made in the same frame. The sub-step is reset so
        // the confirmation starts with a new dialog.
        if (menuLoad_.pickMade) {
            loadConfirmStep_ = 0;
            step_ = LOAD_CONFIRM;
        } else if (menuLoad_.closeRequest) {
            menuLoad_.closeRequest = false;
            step_ = LOAD_MENU_CLOSE;
        }
        break;
    case LOAD_CONFIRM:
        switch (updateLoadConfirm()) {
        case 1:
            // While a thumbnail is still loading, the step stays and updateLoadConfirm runs again;
            // its last sub-step repeats the same request and returns 1 once more.
            if (!menuLoad_.updateThumbnailLoad()) {
                hideMenu("loadgame", kMenuSeconds);
                step_ = LOAD_CLOSE_WAIT;
            }
            break;
        case 2:
            menuLoad_.close();
            setSaveLoadKeyMode();
            step_ = LOAD_MENU;
            break;
        default:
            break;
        }
        break;
    case LOAD_MENU_CLOSE:
        if (!menuLoad_.updateThumbnailLoad()) {
            closeMenu("loadgame");
            setMenuKeyMode();
            step_ = MENU_RETURN_WAIT;
        }
        break;
    case CONFIG_MENU:
        updateConfigMenu(dt);
        break;
    case CONFIG_SAVE_WAIT:
        // Unchanged settings wait just for saves to be idle. After a change the hold must pass
        // too, so a save begun at 20.0 closes the menu after 21.0.
        if (!saveload::saveloadBusy() && (!systemSavePending_ || time_ - saveStartTime_ > kConfigSaveHoldSeconds)) {
            systemSavePending_ = false;
            saveStartTime_ = 0.0f;
            closeMenu("config");
            step_ = MENU_RETURN_WAIT;
        }
        break;
    case LANGUAGE_SAVE_WAIT:
        if (!saveload::saveloadBusy() &&
            (saveStartTime_ <= 0.0f || time_ - saveStartTime_ > kLanguageSaveHoldSeconds)) {
            saveStartTime_ = 0.0f;
            fadeToBlack(kLanguageFadeSeconds);
            step_ = LANGUAGE_FADE_WAIT;
        }
        break;
    case LANGUAGE_FADE_WAIT:
        // The game frame starts a new title, whose menus and pictures are
        // read in the new language.
        if (fadeFinished()) {
            // Lifts the lock that updateConfigMenu set when the language was applied.
            mainFrame().setInputLocked(false);
            return kLanguageExitCode;
        }
        break;
    case DEBUG_GALLERY_JUMP:
        jumpToDebugPage();
        break;
    case GALLERY_MENU:
        updateGalleryMenu(dt);
        break;
    case GALLERY_PAGE_CLOSE_WAIT:
        waitPagesClosed();
        break;
    case PICTURE_PAGE:
    case MOVIE_PAGE:
    case MUSIC_PAGE:
    case TALVEK_PAGE:
    case WEAPON_PAGE:
    case LIBRARY_PAGE:
        updatePage(step_, dt);
        break;
    case FLOWCHART_PAGE:
        updateFlowchartPage(dt);
        break;
    case ENDINGLIST_PAGE:
        updateEndingListPage(dt);
        break;
    case SCENE_FADE_WAIT:
    case SCENE_FADE_WAIT_2:
        if (fadeFinished()) {
            step_ = FINISH;
        }
        break;
    case BRUMMEL_START:
        if (updateBrummelStart() != 0) {
            // Marks a return to the gallery but not the flowchart, so the next title opens the
            // ending list.
            setReturnBytes(1, 0);
            storeEndingListChoices();
            handoverFlags().menuBgmKept = true;
            step_ = FINISH;
        }
        break;
    case PAGE_LOAD_WAIT:
        if (pageLayoutReady(pendingPage_)) {
            openPendingPage();
        }
        break;
    case TITLE_CLOSE_WAIT:
        if (!menuTitle_.isOpen()) {
            step_ = FINISH;
        }
        break;
    case LOAD_CLOSE_WAIT:
        if (!menuLoad_.isOpen()) {
            step_ = FINISH;
        }
        break;
    case FINISH:
        step_ = EXIT;
        break;
    case CONTINUE_CONFIRM:
        dialogId_ = menu::MenuApi::openYesNoDialog("string_pl_cntn_warn");
        step_ = CONTINUE_CONFIRM_WAIT;
        break;
    case CONTINUE_CONFIRM_WAIT:
        if (const std::int32_t answer = menu::MenuApi::getResult(dialogId_); answer >= 0) {
            menu::MenuApi::requestClose(dialogId_);
            dialogId_ = 0;
            // Answer 0 leaves with 2, the code the main menu's continue entry uses; answer 1
            // leaves with 1.
            exitCode_ = answer == 1 ? 1 : 2;
            step_ = EXIT;
        }
        break;
    case EXIT:
        // An exit code nobody chose is 0 and is reported as 1. The step does not change, so
        // further calls give the same result.
        return exitCode_ < 1 ? 1 : exitCode_;
    default:
        break;
    }
    return 0;
}

// Picks one of three starts: a first boot asks its question or leaves at once, a return from a
// replayed scene goes to the gallery page it came from, and otherwise the main menu follows the
// achievement check.
void SubFrameTitle::startStep()
{
    if (firstBoot_) {
        if (menusLoaded_) {
            fadeFromBlack(kFadeInSeconds);
            step_ = CONTINUE_CONFIRM;
        } else {
            exitCode_ = 1;
            step_ = EXIT;
        }
        return;
    }
    if (returnToGallery() != 0) {
        releaseMenuBgm();
        mainFrame().setInputLocked(true);
        // With the gallery return set, openMenu hides the main menu but shows no layout.
        openMenu("gallery");
        if (returnToFlowchart() != 0) {
            pendingPage_ = "flowchart";
            setFlowchartKeyMode();
            pendingStep_ = FLOWCHART_PAGE;
        } else {
            pendingPage_ = "endinglist";
            pendingStep_ = ENDINGLIST_PAGE;
        }
        menuGallery_.clearSelectFlags();
        restoreTime_ = -1.0f;
        // Needs pendingPage_ and pendingStep_ filled in first, as both branches above do.
        openPendingPage();
        return;
    }
    fadeFromBlack(kFadeInSeconds);
    step_ = ACHIEVEMENT_CHECK;
    // Comes after step_ is set, so a step chosen in there is not overwritten.
    applyDebugStartPage();
}

// Tests the result bits in a fixed order, so with both the load and gallery bits set the load menu
// opens. openMenu clears the bits, which keeps a choice from firing again when the main menu
// returns.
void SubFrameTitle::dispatchMainMenu()
{
    if (menuTitle_.exitConfirmed) {
        mainFrame().requestQuit();
    }
    const std::uint32_t bits = menuTitle_.resultBits;
    if ((bits & menu::MenuTitle::kLoadGame) != 0) {
        openMenu("loadgame");
        setSaveLoadKeyMode();
        step_ = LOAD_MENU;
    } else if ((bits & menu::MenuTitle::kGallery) != 0) {
        releaseMenuBgm();
        openMenu("gallery");
        step_ = GALLERY_MENU;
    } else if ((bits & menu::MenuTitle::kConfig) != 0) {
        openMenu("config");
        step_ = CONFIG_MENU;
    } else if ((bits & menu::MenuTitle::kExit) != 0) {
        // An id of 0 tells updateExitConfirm to open a new dialog.
        exitDialogId_ = 0;
        step_ = EXIT_CONFIRM;
    } else if (scenarioOpened_ >= 0) {
        fadeToBlack(kFadeOutSeconds);
        step_ = FINISH;
    } else if ((bits & (menu::MenuTitle::kScenario | menu::MenuTitle::kLastEpisode)) != 0) {
        // The code stays 1; the last episode's play mode is already set.
        hideMenu("title", kMenuSeconds);
        step_ = TITLE_CLOSE_WAIT;
    } else if ((bits & menu::MenuTitle::kContinue) != 0) {
        // Chosen before the layout closes; TITLE_CLOSE_WAIT and FINISH carry it to EXIT.
        exitCode_ = 2;
        hideMenu("title", kMenuSeconds);
        step_ = TITLE_CLOSE_WAIT;
    }
}

// The first call opens the dialog and later calls poll it; exitDialogId_ tells the two apart, so
// it goes back to 0 with every answer.
void SubFrameTitle::updateExitConfirm()
{
    if (exitDialogId_ == 0) {
        exitDialogId_ = menu::MenuDialogUtil::add(
            "string_exit_warn", [] {},
            [](bool yes) {
                if (yes && !mainFrame().inputLocked_) {
                    mainFrame().setInputLocked(true);
                }
            },
            {});
        return;
    }
    switch (menu::MenuDialogUtil::updateYesNo(exitDialogId_)) {
    case menu::MenuDialogUtil::kYes:
        menu::MenuDialogUtil::remove(exitDialogId_);
        exitDialogId_ = 0;
        mainFrame().requestQuit();
        step_ = MAIN_MENU;
        break;
    case menu::MenuDialogUtil::kNo:
    // A dialog whose answer is unknown counts as a no, so the player is back in a usable main
    // menu.
    case menu::MenuDialogUtil::kUnknown:
        menu::MenuDialogUtil::remove(exitDialogId_);
        exitDialogId_ = 0;
        mainFrame().setInputLocked(false);
        // Left set, the exit bit would make dispatchMainMenu ask again on the next frame.
        menuTitle_.resultBits = 0;
        menuTitle_.exitConfirmed = false;
        menuTitle_.setInputEnabled(true);
        step_ = MAIN_MENU;
        break;
    default:
        break;
    }
}

// Returns 0 while undecided, 1 when the load request is written and 2 when the player goes back to
// the list. The sub-steps ask, read the answer, wait for the fade and write the request.
std::int32_t SubFrameTitle::updateLoadConfirm()
{
    switch (loadConfirmStep_) {
    case 0:
        setMenuKeyMode();
        dialogId_ = menu::MenuApi::openYesNoDialog("string_load_data_warn");
        menu::MenuApi::useTitleDecideSe(dialogId_);
        loadConfirmStep_ = 1;
        return 0;
    case 1: {
        const std::int32_t answer = menu::MenuApi::getResult(dialogId_);
        if (answer < 0) {
            return 0;
        }
        setSaveLoadKeyMode();
        menu::MenuApi::requestClose(dialogId_);
        dialogId_ = 0;
        // Answer 0 is the yes; anything else resets the sub-step and returns to the list.
        if (answer != 0) {
            loadConfirmStep_ = 0;
            return 2;
        }
        // Input stays locked through the fade so nothing can be chosen under it; the last sub-step
        // unlocks it.
        mainFrame().setInputLocked(true);
        fadeToBlack(kFadeOutSeconds);
        loadConfirmStep_ = 2;
        return 0;
    }
    case 2:
        if (fadeFinished()) {
            loadConfirmStep_ = 3;
        }
        return 0;
    default:
        handoverFlags().loadedFromTitle = true;
        mainFrame().setInputLocked(false);
        // Slot -1 passes for the kinds that need no number, but with kTypeSlot it is refused.
        if (menuLoad_.chosenSlot >= 0 || menuLoad_.chosenType != menu::MenuLoad::kTypeSlot) {
            writeLoadRequest(menuLoad_.chosenSlot, menuLoad_.chosenType);
            return 1;
        }
        // A numbered slot needs its number: the choice is refused, and the
        // list comes back out of the black the confirmation faded to.
        loadConfirmStep_ = 0;
        MIREL_LOG_ERROR("load failed");
        fadeFromBlack(kFadeInSeconds);
        return 2;
    }
}

void SubFrameTitle::updateConfigMenu(float dt)
{
    menuConfig_.update(dt);
    menuConfig_.closeOnCancel();
    if (menuConfig_.finished()) {
        menuConfig_.closeRequest = false;
        // Moves the change mark from the menu to the frame, so one change starts one save and
        // CONFIG_SAVE_WAIT knows whether to hold.
        systemSavePending_ = menuConfig_.changed;
        menuConfig_.changed = false;
        if (systemSavePending_) {
            if (auto* saves = saveload::SaveloadManager::instance()) {
                saves->saveSystemDataAsync(true);
            }
            addSystemMessage("string_msg_sys_save", kConfigSaveMessageSeconds);
            saveStartTime_ = time_;
        }
        step_ = CONFIG_SAVE_WAIT;
    } else if (menuConfig_.languageApplied && menuConfig_.pendingReset() < 0) {
        menuConfig_.languageApplied = false;
        if (auto* saves = saveload::SaveloadManager::instance()) {
            saves->saveSystemDataAsync(true);
        }
        addSystemMessage("string_msg_sys_save", kLanguageSaveMessageSeconds);
        // Input stays locked over the save and the fade, until LANGUAGE_FADE_WAIT ends the title.
        mainFrame().setInputLocked(true);
        saveStartTime_ = time_;
        step_ = LANGUAGE_SAVE_WAIT;
    }
}

// Clears the result bits as it hides the main menu, so the choice is used once. The shared
// background goes up before the menu itself.
void SubFrameTitle::openMenu(const char* name)
{
    menuTitle_.hideMainMenu();
    menuTitle_.resultBits = 0;
    if (returnToGallery() == 0) {
        showMenu("commenubg", kMenuSeconds);
        showMenu(name, kMenuSeconds);
    }
}

// Counterpart of openMenu: it starts both transitions and returns at once, and MENU_RETURN_WAIT
// watches for their end.
void SubFrameTitle::closeMenu(const char* name)
{
    hideMenu(name, kMenuSeconds);
    hideMenu("commenubg", kMenuSeconds);
    changeView("title");
}

void SubFrameTitle::showMenu(const char* name, float seconds)
{
    showLayout(name, seconds);
    // Layouts without an owner are still shown; they just have no open mark to keep.
    if (menu::MenuBase* owner = findMenuByLayout(name)) {
        // A back release during its last closing is no request of this showing.
        owner->closeRequest = false;
        // Marked open right away rather than when the layout opens, so waits on isOpen do not pass
        // too early.
        owner->setOpen(true);
    }
}

void SubFrameTitle::hideMenu(const char* name, float seconds)
{
    hideLayout(name, seconds);
    if (menu::MenuBase* owner = findMenuByLayout(name)) {
        owner->setOpen(false);
        // A layout the GUI manager opened closes over its transition: the
        // menu counts as open until onClosedMenu releases it.
        if (owner->layout() != nullptr) {
            owner->setClosing(true);
        }
    }
}

// Clears the mark alone; music already playing is not stopped here.
void SubFrameTitle::releaseMenuBgm()
{
    handoverFlags().menuBgmKept = false;
}

void SubFrameTitle::holdMenuBgm(std::int32_t kind)
{
    handoverFlags().menuBgmKept = true;
    menu::MenuSoundPlayer::instance().playMenuBgm(kind);
}

} // namespace mirel::app::frame::title
