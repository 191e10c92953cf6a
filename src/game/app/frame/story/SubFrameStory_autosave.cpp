// The three autosave points the story owns (back to the title, the
// flowchart's jump, quitting the game) and the yes/no questions asked on
// the way out to the title or at a scene replay's end.
#include "dravel/fw/db/Database.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/util/GameLog.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/gamedata/cmn/GameDataAutosave.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/menu/MenuDialogUtil.h"
#include "game/app/saveload/SaveloadAccess.h"

namespace mirel::app::frame::story {

using namespace storyframe;
using Autosave = gamedata::cmn::GameDataAutosave;

namespace {

// Raises autosaves on the ways out of the story and, where none is made, asks the reader to
// confirm leaving. A save is only requested here; Kag carries it out during its updates, which
// finishExitSave drives itself while quitting. The update methods are polled and return the next
// story state, or 0 to stay. They share dialogId_, which is nonzero while a question is up, so one
// question must be answered before another can be asked.
constexpr float kLeaveFadeSeconds = 1.0f;

// The reader's autosave switch and the timing bit of this point.
bool autosaveOn(std::int32_t timing)
{
    const gamedata::zym::GameDataRoot* root = gamedata::zym::GameDataRoot::instance();
    // A missing root reads as autosave off, which sends the title paths to their question.
    return root != nullptr && root->autosave.enableautosaveall && (root->autosave.autosave & timing) != 0;
}

// Sets both markers to the same value: 0 when leaving for the title or quitting, 1 for the
// flowchart.
void raiseAutosave(std::uint8_t markers)
{
    krkrz::Kag::requestAutoSave(false);
    krkrz::Kag::moduleState().requests.inPlayMarkers = {markers, markers};
}

// Both the database and the save system must be at rest; a missing database counts as idle.
bool savesIdle()
{
    const dravel::fw::db::Database* database = dravel::fw::db::Database::getInstance();
    return (database == nullptr || !database->isBusy()) && !saveload::saveloadBusy();
}

} // namespace

// True means input is locked and the fade has begun, so the caller must move on to the leave
// state. False means nothing was touched and the question can still be asked.
bool SubFrameStory::autosaveForTitle()
{
    if (!autosaveOn(Autosave::AUTO_SAVE_TIMING_TITLE)) {
        return false;
    }
    MIREL_LOG_INFO("autosave triggerd [AUTO_SAVE_TIMING_TITLE]");
    raiseAutosave(0);
    if (auto* product = gamedata::zym::GameDataRoot::instance()) {
        gamedata::flowdata::autosaveNotice(*product) = 1;
    }
    mainFrame().setInputLocked(true);
    fadeToBlack(kLeaveFadeSeconds);
    return true;
}

void SubFrameStory::autosaveForFlowchart()
{
    // Any nonzero flags word suppresses this save. The caller gets no result and no fade is
    // started.
    if (app::story::rootvalues::flagsWord() != 0 || !autosaveOn(Autosave::AUTO_SAVE_TIMING_JUMP)) {
        return;
    }
    MIREL_LOG_INFO("autosave triggerd [flowchart]");
    raiseAutosave(1);
}

bool SubFrameStory::autosaveForExit()
{
    // Quitting before play has begun, or during a scene replay, makes no autosave.
    if (!quitRequested() || storyState_ < kStatePlay || app::story::rootvalues::sceneReplayMode() ||
        !autosaveOn(Autosave::AUTO_SAVE_TIMING_EXIT)) {
        return false;
    }
    MIREL_LOG_INFO("autosave triggerd [AUTO_SAVE_TIMING_EXIT]");
    raiseAutosave(0);
    // Gives the fresh request its first update at once; finishExitSave continues from there.
    krkrz::Kag::update(krkrz::Kag::frameInterval());
    return true;
}

// Polled until it returns true. The autosave must be finished before the system save starts, and
// termStep_ then advances so that later calls only wait and do not start a second one.
bool SubFrameStory::finishExitSave()
{
    constexpr std::int32_t kWriteSave = 3;
    constexpr std::int32_t kWaitSystemSave = 4;
    if (termStep_ == kWriteSave) {
        // The request flag stays set until Kag has taken the save up, so this keeps updating Kag
        // until it drops.
        if (krkrz::Kag::moduleState().requests.autoSaveRequested != 0) {
            krkrz::Kag::update(krkrz::Kag::frameInterval());
            return false;
        }
        if (!savesIdle()) {
            return false;
        }
        if (auto* saves = saveload::SaveloadManager::instance()) {
            saves->saveSystemDataAsync(true);
        }
        termStep_ = kWaitSystemSave;
    }
    return savesIdle();
}

// Returns 0 while the question is open, 1 for yes and 2 for every other answer. The dialog is
// created on the first call, and later calls only poll it.
std::int32_t SubFrameStory::runLeaveDialog(const char* key)
{
    if (dialogId_ == 0) {
        dialogId_ = menu::MenuDialogUtil::add(
            key, nullptr,
            [](bool yes) {
                // The callback only locks input and starts the fade; the change of state comes
                // from the polled answer below.
                if (yes) {
                    mainFrame().setInputLocked(true);
                    fadeToBlack(kLeaveFadeSeconds);
                }
            },
            nullptr);
    }
    const std::int32_t answer = menu::MenuDialogUtil::updateYesNo(dialogId_);
    if (answer == menu::MenuDialogUtil::kRunning) {
        return 0;
    }
    menu::MenuDialogUtil::remove(dialogId_);
    // Must be cleared, or the next question would poll a removed dialog instead of creating its
    // own.
    dialogId_ = 0;
    if (answer != menu::MenuDialogUtil::kYes) {
        return 2;
    }
    menuStoryMain_.setInputEnabled(false);
    menuStoryMain_.leaving = true;
    return 1;
}

std::int32_t SubFrameStory::updateMenuLeaveConfirm()
{
    // Autosave is tried only before a question is up, so a dialog already shown is not overtaken
    // by a save. Ending a replay skips it and goes straight to the question.
    if (menuStep_ == kMenuBackToTitle && dialogId_ == 0 && autosaveForTitle()) {
        menuStoryMain_.setInputEnabled(false);
        menuStoryMain_.leaving = true;
        return kStateLeaveAfterFade;
    }
    const char* key = menuStep_ == kMenuBackToTitle ? "string_back_title_warn" : "string_scene_replay_end_confirm";
    switch (runLeaveDialog(key)) {
    case 1:
        return kStateLeaveAfterFade;
    case 2:
        // The menu's title button would ask again at once; the menu took
        // its input away when the button was chosen and stays for the reader.
        menuStoryMain_.clearSelect();
        // Drops the button press that led here, so it is not handled again once input is back.
        menuStoryMain_.buttonBits = 0;
        menuStoryMain_.setInputEnabled(true);
        menuStep_ = kMenuShown;
        return 0;
    default:
        return 0;
    }
}

std::int32_t SubFrameStory::updateBackToTitle()
{
    if (dialogId_ == 0 && autosaveForTitle()) {
        menuStoryMain_.setInputEnabled(false);
        menuStoryMain_.leaving = true;
        return kStateLeaveAfterFade;
    }
    switch (runLeaveDialog("string_back_title_warn")) {
    case 1:
        return kStateLeaveAfterFade;
    case 2:
        menuStoryMain_.clearSelect();
        menuStoryMain_.buttonBits = 0;
        menuStoryMain_.setInputEnabled(true);
        // Refusing returns to play rather than to the menu step, so the pending menu requests are
        // reset as well.
        openMenuKind_ = -1;
        krkrz::StoryFrameState::instance().openSaveMenu = false;
        return kStatePlay;
    default:
        return 0;
    }
}

// No autosave is tried here, and refusing simply resumes play.
std::int32_t SubFrameStory::updateReplayEndConfirm()
{
    switch (runLeaveDialog("string_scene_replay_end_confirm")) {
    case 1:
        return kStateLeaveAfterFade;
    case 2:
        return kStatePlay;
    default:
        return 0;
    }
}

} // namespace mirel::app::frame::story
