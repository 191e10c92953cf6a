// onInitialize: the resumable start of the shrine scene, one step a call
// (a step that is ready lets the next run in the same call where noted).
#include <memory>

#include "dravel/fw/db/Database.h"
#include "game/app/debug/DebugKeys.h"
#include "game/app/frame/minigame/SubFrameJinja.h"
#include "game/app/frame/story/ControlPanelGeometry.h"
#include "game/app/frame/story/StoryKagHost.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/frame/story/StoryResidentSounds.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/text/KagTextWindow.h"
#include "game/app/loader/Loader.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/sysmessage/SysMessageManager.h"

namespace mirel::app::frame::minigame {
namespace {

using story::storyframe::mainFrame;

constexpr const char* kScript = "jinja.ks";
// The shrine plays at 30 steps a second (the 32-bit real 1/30).
constexpr float kShrineFrameStep = 0.033333335f;
constexpr std::int32_t kWindowBackground = 0;
// The layouts the scene loads, in this order.
constexpr const char* kLayouts[] = {"story", "play", "dialog", "select", "f_commenubg", "storymenu", "history"};

} // namespace

std::int32_t SubFrameJinja::onInitialize()
{
    switch (initStep_) {
    case 0: {
        if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
            keys->inGameLock = 0;
            keys->setInGameMode();
        }
        story::requestResidentSounds();
        menu::MenuSoundPlayer::instance().stopMenuBgm(true);
        MainFrame& frame = mainFrame();
        // Both blank flags are settled before the first draw. startFadeIn clears blankUntilReady_
        // once the fade-in may start.
        frame.blankUntilReady_ = true;
        frame.blankForLoad_ = false;
        // play() compares this count with kFadeInFrame for equality, so it must restart from zero.
        // A leftover count past 5 would never set fadePending_ and the scene would stay blank.
        frameCount_ = 0;
        fadePending_ = false;
        // Asked once here and kept for the scene's run. While it is false, updateFontResolution
        // returns without touching the text layer.
        fontResize_ = debug::dynamicChangeFontRenderResolution();
        // Must come before initMenus, which uses the controller's instance without a null check.
        story::StoryPlayController::createInstance();
        initStep_ = 1;
        return 0;
    }
    case 1:
        // On false initStep_ stays at 1, so the next call tries the menus again.
        if (!initMenus()) {
            return 0;
        }
        initStep_ = 2;
        return 0;
    case 2:
        if (!startScript()) {
            return 0;
        }
        initStep_ = 3;
        return 0;
    case 3:
        // Holds the step while a running scenario's poll() gives true. With no running scenario
        // there is nothing to wait for and step 4 follows in the same call.
        if (const auto scenario = krkrz::Kag::runningScenario(); scenario != nullptr && scenario->poll()) {
            return 0;
        }
        initStep_ = 4;
        [[fallthrough]];
    case 4:
        // The control menu is ready once its layout is loaded.
        if (menuControl_.layout() == nullptr) {
            return 0;
        }
        menuControl_.requestOpen();
        {
            // Parked below the screen, where the story keeps it closed.
            const story::ControlPanelGeometry panel = story::ControlPanelGeometry::of(mainFrame().contentRect());
            menuControl_.setRootPosition({static_cast<float>(panel.x), static_cast<float>(panel.closedY)});
        }
        // The open request and the parked position are set only once, because the next call lands
        // in the default branch and finishes.
        initStep_ = 5;
        return 0;
    default:
        break;
    }
    // Back to the first step, so that a later start of the same object runs the whole sequence
    // again.
    initStep_ = 0;
    if (dravel::fw::db::Database* database = dravel::fw::db::Database::getInstance()) {
        database->checkRemovedPatchVersionCheckerRestriction();
    }
    // Only this bit is added and the other flags keep their values. onTerminate later sets the
    // whole word to zero.
    app::story::rootvalues::flagsWord() |= app::story::rootvalues::kStoryStartingFlag;
    hideHint();
    story::storyframe::changeView("story");
    return 1;
}

bool SubFrameJinja::initMenus()
{
    // The only early exit, taken before anything is loaded or held, so a repeated call does not
    // load the layouts twice.
    if (menu::MenuApi::initialize() == 0) {
        return false;
    }
    // One count of the loader's hold for the scene, given back at the end.
    if (!loaderHold_) {
        // loaderHold_ is set only when a loader was there to take the count. onTerminate reads it
        // to give back no more than was taken.
        if (const auto loader = loader::Loader::getInstance()) {
            loader->enableDownloads();
            loaderHold_ = true;
        }
    }
    MainFrame& frame = mainFrame();
    if (frame.sysMessageManager_ != nullptr) {
        // The manager is handed this scene itself, so onTerminate has to replace it with null
        // before the scene goes away.
        frame.sysMessageManager_->setJointBehavior(this);
    }
    for (const char* layout : kLayouts) {
        loadMenu(layout);
    }
    // Three of the loaded layouts are shown at once, hence after the loop. The history is then
    // closed again straight away.
    story::storyframe::showLayout("story", 0.0f);
    story::storyframe::showLayout("play", 0.0f);
    story::storyframe::showLayout("history", 0.0f);
    menuHistory_.close(false);
    story::StoryPlayController::instance()->setMenuStory(&menuStory_);
    menu::MenuApi::setSelectEnabled(true);
    return true;
}

bool SubFrameJinja::startScript()
{
    // A zero result leaves everything below undone, and onInitialize calls this method again from
    // step 2.
    if (krkrz::Kag::initialize(story::storyKagHost()) == 0) {
        return false;
    }
    krkrz::Kag::setFrameInterval(kShrineFrameStep);
    krkrz::Kag::setTextWindowBackground(kWindowBackground);
    if (const std::shared_ptr<krkrz::KAGTextLayer> layer = krkrz::Kag::textLayer()) {
        const auto* root = gamedata::cmn::GameDataRoot::instance();
        // Only the lowest bit of the setting counts: 2 selects set 0 and 3 selects set 1. Without
        // a data root the choice is set 0.
        layer->selectFontSet(root != nullptr ? static_cast<std::int32_t>(root->config.textfont & 1) : 0);
        // The two display bytes: no debug overlay, the page cursor drawn.
        layer->revealStyle().quadOverlay = false;
        layer->revealStyle().pageCursorOn = true;
    }
    // The scenario is loaded after the frame interval, window background and font are set.
    // onInitialize then polls it in step 3.
    krkrz::Kag::LoadScenario(kScript, nullptr, -1);
    applyTextSpeeds();
    resetMessageDisplay();
    return true;
}

} // namespace mirel::app::frame::minigame
