// Loading: the quick load of the play actions with its confirmation (states
// 14 and 17), and loading a slot chosen on the story menu's load list (menu
// steps 8-9). A load leaves the story: the request goes into the root and
// the scene flow starts a fresh story visit that loads it.
#include "dravel/fw/debug/EventTrace.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuDialogUtil.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::frame::story {

using namespace storyframe;

namespace {

constexpr float kLoadFadeSeconds = 1.0f;
constexpr std::int32_t kUiSoundQuickLoad = 13;
constexpr std::int32_t kNumberedSlotKind = 2;
constexpr std::int32_t kQuickSaveType = 1;

enum LoadStep : std::int32_t {
    kLoadAsk = 0,
    kLoadAnswer = 1,
    kLoadWaitFade = 2,
    kLoadRequest = 3,
};

void setDateTitleHold(bool on)
{
    if (StoryPlayController* play = StoryPlayController::instance()) {
        if (on) {
            play->pause();
            play->holdDateTitle();
        } else {
            play->resume();
            play->dateTitle().setHold(false);
        }
    }
}

} // namespace

bool SubFrameStory::quickLoad()
{
    if (app::story::rootvalues::flagsWord() != 0 || !saveload::saveloadListReady() ||
        !saveload::SaveloadManager::instance()->hasExSlotData(kQuickSaveType)) {
        return false;
    }
    StoryPlayController* play = StoryPlayController::instance();
    if (play != nullptr && play->mode() == StoryPlayController::AUTO) {
        play->setMode(StoryPlayController::NORMAL);
        play->stopAutoPlay();
    }
    setMenuKeyMode();
    playUiSound(kUiSoundQuickLoad);
    return true;
}

std::int32_t SubFrameStory::updateQuickLoadConfirm()
{
    if (dialogId_ == 0) {
        dialogId_ = menu::MenuDialogUtil::add(
            "string_qload_warn", [] { setDateTitleHold(true); },
            [](bool yes) {
                if (!yes) {
                    return;
                }
                if (StoryPlayController* play = StoryPlayController::instance()) {
                    play->skipDateTitle();
                }
                app::story::rootvalues::quickLoad() = 1;
                mainFrame().setInputLocked(true);
            },
            nullptr);
    }
    const std::int32_t answer = menu::MenuDialogUtil::updateQuickLoad(dialogId_);
    if (answer == menu::MenuDialogUtil::kRunning) {
        return 0;
    }
    // The sequence never calls a close callable: the hold ends here.
    setDateTitleHold(false);
    menu::MenuDialogUtil::remove(dialogId_);
    dialogId_ = 0;
    if (answer == menu::MenuDialogUtil::kYes) {
        return kStateQuickLoadRunning;
    }
    // The question took the view; play takes the keys again through the
    // story's own.
    returnToStoryView();
    return kStatePlay;
}

void SubFrameStory::serveQuickLoad()
{
    // What the quick-load request asks: once no save is being written, the
    // quick save's extra slot becomes the load request of the next visit.
    if (app::story::rootvalues::quickLoad() == 0 || saveload::saveloadBusy()) {
        return;
    }
    app::story::rootvalues::loadSlot() = -1;
    app::story::rootvalues::loadKind() = kQuickSaveType;
    app::story::rootvalues::quickLoad() = 0;
    if (auto* observer = dravel::fw::debug::eventObserver()) observer->onQuickLoad();
}

bool SubFrameStory::refuseLoadChoice()
{
    if (menuLoad_.chosenSlot >= 0 || menuLoad_.chosenType != kNumberedSlotKind) {
        return false;
    }
    menuLoad_.close();
    MIREL_LOG_ERROR("load failed");
    return true;
}

std::int32_t SubFrameStory::updateLoadFromSlot()
{
    switch (loadStep_) {
    case kLoadAsk:
        setMenuKeyMode();
        selectId_ = menu::MenuApi::openYesNoDialog("string_load_data_warn");
        menu::MenuApi::useTitleDecideSe(selectId_);
        loadStep_ = kLoadAnswer;
        return 0;
    case kLoadAnswer: {
        const std::int32_t answer = menu::MenuApi::getResult(selectId_);
        if (answer < 0 && menu::MenuApi::findObject(selectId_) != nullptr) {
            return 0;
        }
        setSaveLoadKeyMode();
        menu::MenuApi::requestClose(selectId_);
        selectId_ = 0;
        if (answer != 0) {
            loadStep_ = kLoadAsk;
            return 2;
        }
        mainFrame().setInputLocked(true);
        fadeToBlack(kLoadFadeSeconds);
        if (StoryPlayController* play = StoryPlayController::instance()) {
            play->skipDateTitle();
        }
        menuStoryMain_.setInputEnabled(false);
        menuStoryMain_.leaving = true;
        loadStep_ = kLoadWaitFade;
        return 0;
    }
    case kLoadWaitFade:
        if (!menuLoad_.updateThumbnailLoad() && fadeFinished()) {
            loadStep_ = kLoadRequest;
        }
        return 0;
    default:
        loadStep_ = kLoadAsk;
        if (refuseLoadChoice()) {
            // Nothing to load: the story comes back instead of leaving
            // without a load request.
            mainFrame().setInputLocked(false);
            fadeFromBlack(kLoadFadeSeconds);
            menuStoryMain_.setInputEnabled(true);
            menuStoryMain_.leaving = false;
            return 2;
        }
        mainFrame().blankForLoad_ = true;
        app::story::rootvalues::loadSlot() = menuLoad_.chosenSlot;
        app::story::rootvalues::loadKind() = menuLoad_.chosenType;
        return 1;
    }
}

std::int32_t SubFrameStory::updateLoadMenu(float dt)
{
    menuLoad_.update(dt);
    if (menuStep_ == kMenuLoadFromSlot) {
        switch (updateLoadFromSlot()) {
        case 1:
            return kStateLeaveAfterFade;
        case 2:
            menuLoad_.close();
            menuStep_ = kMenuLoad;
            break;
        default:
            break;
        }
        return 0;
    }
    menuLoad_.closeOnCancel();
    if (menuLoad_.closeRequest || menuLoad_.isClosing() || (menuStoryMain_.buttonBits & ~kButtonLoad) != 0) {
        if (menuLoad_.updateThumbnailLoad()) {
            return 0;
        }
        menuLoad_.closeRequest = false;
        hideMenuLayout("f_loadgame");
        setMenuKeyMode();
        menuStep_ = kMenuFunctionClosing;
    } else if (menuLoad_.pickMade && !refuseLoadChoice()) {
        loadStep_ = 0;
        menuStep_ = kMenuLoadFromSlot;
    }
    menuStoryMain_.clearSelect();
    menuStoryMain_.buttonBits = 0;
    menuStoryMain_.updateLoadButton();
    return 0;
}

} // namespace mirel::app::frame::story
