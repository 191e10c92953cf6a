// The story frame's per-frame update: the first fade-in, the scenario speed
// of the play modes, the menus and the backlog opened by requests, the
// configuration's close, the scene-control panel's slide, and the ending's
// hand-over. The frame runs on a game main frame without a GUI manager or
// view service, a stand-in key map and screen fade, and no scenario unless a
// case sets one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../../tvngui/GutTestFiles.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "StartStoryBot.h"
#include "CapturingSink.h"
#include "FrameSaveDatabase.h"
#include "FakeStorySound.h"
#include "dravel/fw/debug/EventTrace.h"
#include "dravel/fw/media/SoundObject.h"
#include "game/app/fw/backlog/BacklogManager.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/frame/story/ControlPanelGeometry.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/frame/story/StoryResidentSounds.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "RecordingTimeline.h"
#include "game/app/krkrz/module/KagJumpRequests.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuObject.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "game/app/vfx/VfxManager.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiMenu.h"

namespace mirel::app::frame::story {
namespace {

namespace Kag = krkrz::Kag;
using gamedata::cmn::GameDataRoot;

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::int32_t kPlay = 3;

class StoryUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_.reset();
        GameDataRoot::setInstance(&root_);
        krkrz::StoryFrameState::instance().reset();
        vfx::VfxManager::create();
        input::GameKeyMap::create(nullptr);
        StoryPlayController::createInstance();
        Kag::setFixedStep(false);
        frame_.applyResize(1920, 1080, 0, 0);
        story_ = std::make_unique<SubFrameStory>();
        // The panel slides its layout's "menu_root".
        gui_ = dravel::test::makeInitializedManager();
        gui_->setRootPath("/gui", "");
        panel_ = dravel::test::makeMenuWithLayerText(*gui_, files_.access, "play", kPanelLayer);
        story_->menuControl().storeLayout(panel_.get());
    }
    void TearDown() override
    {
        story_->menuControl().releaseLayout();
        story_.reset();
        panel_ = dravel::test::MenuRef();
        gui_.reset();
        Kag::setRunningScenario(nullptr);
        krkrz::KagSound::clearAll();
        StoryPlayController::destroyInstance();
        input::GameKeyMap::destroy();
        vfx::VfxManager::destroy();
        menu::MenuApi::initialize();
        app::story::rootvalues::blockingInt() = 0;
        krkrz::StoryFrameState::instance().reset();
        GameDataRoot::setInstance(nullptr);
    }

    // Runs updates until the story leaves its state; the number run, or -1
    // when it stayed for `limit` updates.
    int runUntilStateChanges(int limit, float dt = kFrame)
    {
        const std::int32_t state = story_->storyState();
        for (int i = 1; i <= limit; ++i) {
            EXPECT_EQ(story_->onUpdate(dt), 0);
            if (story_->storyState() != state) {
                return i;
            }
        }
        return -1;
    }

    void finishFade() { vfx::VfxManager::instance()->advanceFade(10.0f); }

    void setScenario() { Kag::setRunningScenario(std::make_shared<krkrz::KagScenario>("play.ks", 0, nullptr)); }

    static constexpr const char* kPanelLayer =
        "<Layer><Widgets><WidgetNode><Name>menu_root</Name></WidgetNode></Widgets></Layer>";

    GameDataRoot root_;
    MainFrame frame_{1920, 1080};
    dravel::test::ScopedNodeFactory factory_;
    dravel::test::ScopedMemoryFiles files_;
    dravel::test::ManagerPtr gui_;
    dravel::test::MenuRef panel_;
    std::unique_ptr<SubFrameStory> story_;
};

TEST_F(StoryUpdate, FadeInWaitsSixtyFramesAfterLoad)
{
    struct Case {
        bool loaded;
        int fadeStartsAt;
    };
    for (const Case& c : {Case{false, 5}, Case{true, 60}}) {
        SCOPED_TRACE(c.loaded);
        story_ = std::make_unique<SubFrameStory>();
        story_->setLoadRequested(c.loaded);
        frame_.blankUntilReady_ = true;
        app::story::rootvalues::flagsWord() = app::story::rootvalues::kStoryStartingFlag;
        for (int update = 1; update < c.fadeStartsAt; ++update) {
            ASSERT_EQ(story_->onUpdate(kFrame), 0);
            ASSERT_FALSE(story_->fadingIn()) << "update " << update;
        }
        EXPECT_TRUE(frame_.blankUntilReady_);
        EXPECT_EQ(story_->onUpdate(kFrame), 0);
        EXPECT_TRUE(story_->fadingIn());
        EXPECT_FALSE(frame_.blankUntilReady_);
        const vfx::VfxManager::Fade& fade = vfx::VfxManager::instance()->fade();
        EXPECT_TRUE(fade.inverted);
        EXPECT_FLOAT_EQ(fade.duration, 0.25f);
        EXPECT_EQ(story_->storyState(), 2);

        // Play begins once the fade has finished.
        finishFade();
        input::GameKeyMap::instance()->inGameLock = 0;
        EXPECT_EQ(story_->onUpdate(kFrame), 0);
        EXPECT_EQ(story_->storyState(), kPlay);
        EXPECT_FALSE(story_->fadingIn());
        EXPECT_EQ(input::GameKeyMap::instance()->inGameLock, 1);
        EXPECT_EQ(app::story::rootvalues::flagsWord() & app::story::rootvalues::kStoryStartingFlag, 0u);
    }

    // Under a locked fade the wait ends as usual but no fade starts.
    story_ = std::make_unique<SubFrameStory>();
    frame_.fadeLocked_ = true;
    vfx::VfxManager::instance()->resetFade();
    for (int update = 0; update < 5; ++update) {
        story_->onUpdate(kFrame);
    }
    EXPECT_TRUE(story_->fadingIn());
    EXPECT_FALSE(vfx::VfxManager::instance()->fade().inverted) << "no fade started under the lock";
    frame_.fadeLocked_ = false;
}

TEST_F(StoryUpdate, LoadFailedLeavesAtFirstUpdate)
{
    dravel::test::CapturingSink sink;
    frame_.blankUntilReady_ = true;
    story_->setLoadFailed(true);
    EXPECT_EQ(story_->onUpdate(kFrame), 1);
    EXPECT_TRUE(sink.contains("load failed"));
    EXPECT_FALSE(frame_.blankUntilReady_);
}

TEST_F(StoryUpdate, AutoIndexOneScales13)
{
    // Ten 16 ms frames in state 3; the scenario clock counts whole ms.
    struct Case {
        std::int32_t mode;
        std::int32_t speedIndex;
        std::int32_t expectedMs;
    };
    const Case cases[] = {
        {StoryPlayController::NORMAL, 0, 160}, {StoryPlayController::AUTO, 0, 160},
        {StoryPlayController::AUTO, 1, 208},   {StoryPlayController::AUTO, 2, 320},
        {StoryPlayController::FAST, 0, 1280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " index " << c.speedIndex);
        StoryPlayController& play = *StoryPlayController::instance();
        play.setMode(StoryPlayController::NORMAL);
        if (c.mode == StoryPlayController::AUTO) {
            play.startAutoPlay(c.speedIndex);
        }
        play.setMode(c.mode);
        story_->setStoryState(kPlay);
        Kag::update(0.016f);
        const std::int32_t start = Kag::now();
        for (int i = 0; i < 10; ++i) {
            ASSERT_EQ(story_->onUpdate(0.016f), 0);
        }
        EXPECT_NEAR(Kag::now() - start, c.expectedMs, 1);
        EXPECT_EQ(story_->storyState(), kPlay);
        play.stopAutoPlay();
        play.setMode(StoryPlayController::NORMAL);
    }
}

TEST_F(StoryUpdate, RequestsOpenMenusAndBacklog)
{
    setScenario();
    story_->setStoryState(kPlay);

    // Without the save list the story menu waits at least 2 s (state 5).
    frame_.postRequest(2);
    EXPECT_EQ(story_->onUpdate(kFrame), 0);
    EXPECT_EQ(story_->storyState(), 5);
    EXPECT_TRUE(frame_.inputLocked_);
    ASSERT_FALSE(mirel::app::saveload::saveloadListReady());
    EXPECT_EQ(runUntilStateChanges(30, 0.1f), -1) << "no list, no menu, however long";

    // The close request leaves the menu back to play, once the menu's layout
    // has closed.
    story_->setStoryState(4);
    story_->setMenuStep(0);
    tvn::gui::GuiMenu layout(orlet::OlQID("storymenu"));
    story_->onOpenMenu(&layout, 0);
    story_->menuStoryMain().setOpen(true);
    frame_.postRequest(5);
    story_->onUpdate(kFrame);
    EXPECT_EQ(story_->menuStep(), 3);
    story_->onUpdate(kFrame);
    EXPECT_EQ(story_->storyState(), 4) << "the menu is still closing";
    EXPECT_EQ(story_->menuStep(), 3);
    story_->onClosedMenu(&layout, 0);
    story_->onUpdate(kFrame);
    EXPECT_EQ(story_->storyState(), kPlay);
    EXPECT_TRUE(story_->drawEnabled());

    // The backlog: request 3 opens it, request 5 closes it.
    frame_.postRequest(3);
    story_->onUpdate(kFrame);
    EXPECT_EQ(story_->storyState(), 6);
    EXPECT_TRUE(story_->menuHistory().isOpen());
    frame_.postRequest(5);
    story_->onUpdate(kFrame);
    EXPECT_EQ(story_->storyState(), kPlay);
    EXPECT_FALSE(story_->menuHistory().isOpen());
    EXPECT_TRUE(frame_.requests().empty()) << "every request consumed";
}

TEST_F(StoryUpdate, MainMenuButtonsChooseTheirMenu)
{
    // No layout is loaded here, so each chosen menu waits for its layout in
    // step 21 and opens at the step kept for it.
    struct Case {
        std::uint32_t button;
        std::int32_t kind;
    };
    const Case cases[] = {{4, 1}, {8, 2}, {16, 3}, {32, 4}, {64, 5}, {128, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        story_->setStoryState(4);
        story_->setMenuStep(0);
        story_->menuStoryMain().buttonBits = c.button;
        story_->onUpdate(kFrame);
        EXPECT_EQ(story_->menuStep(), 21);
        EXPECT_EQ(story_->openMenuKind(), c.kind);
        EXPECT_EQ(story_->menuStoryMain().buttonBits, 0u);
        EXPECT_FALSE(story_->drawEnabled());
    }
    // The title button asks for the replay-end confirmation in scene replay.
    krkrz::StoryFrameState::instance().sceneReplay[0] = 1;
    story_->setMenuStep(0);
    story_->menuStoryMain().buttonBits = 256;
    story_->onUpdate(kFrame);
    EXPECT_EQ(story_->menuStep(), 2);
}

TEST_F(StoryUpdate, ConfigCloseWaitsForSaveThenReloadsOnLanguageChange)
{
    dravel::test::FrameSaveDatabase saves;
    saves.open();
    root_.config.language = 0;
    story_->setStoryState(4);
    story_->setMenuStep(15);
    story_->setLanguageAtConfigOpen(0);
    menu::MenuConfigH& config = story_->menuConfig();
    config.changed = true;
    config.closeRequest = true;
    story_->onUpdate(kFrame);
    EXPECT_EQ(story_->menuStep(), 19);
    // Closes no sooner than 1.0 s after the system save began.
    story_->onUpdate(0.45f);
    story_->onUpdate(0.45f);
    EXPECT_EQ(story_->menuStep(), 19);
    EXPECT_EQ(dravel::test::FrameSaveDatabase::takeRequests(),
              (std::vector<std::string>{"saveSystemSaveDataRequest", "flushSaveDataRequest()"}));
    story_->onUpdate(0.2f);
    EXPECT_EQ(story_->menuStep(), 4);

    // A changed language reloads the text instead.
    story_->setMenuStep(15);
    story_->setLanguageAtConfigOpen(1);
    config.closeRequest = true;
    story_->onUpdate(kFrame);
    story_->onUpdate(kFrame);
    EXPECT_EQ(story_->menuStep(), 18);
}

TEST_F(StoryUpdate, LanguageChangeReturnsToTitle)
{
    // A confirmed language change in the story saves the system data, shows
    // the notice, fades out and leaves for the title: the game goes on.
    dravel::test::FrameSaveDatabase saves;
    saves.open();
    story_->setStoryState(4);
    story_->setMenuStep(15);
    story_->menuConfig().languageApplied = true;
    EXPECT_EQ(story_->onUpdate(kFrame), 0);
    EXPECT_FALSE(story_->menuConfig().languageApplied);
    EXPECT_TRUE(frame_.inputLocked_);
    EXPECT_EQ(dravel::test::FrameSaveDatabase::takeRequests(),
              (std::vector<std::string>{"saveSystemSaveDataRequest", "flushSaveDataRequest()"}));
    int updates = 1;
    std::int32_t result = 0;
    for (; result == 0 && updates < 600; ++updates) {
        result = story_->onUpdate(kFrame);
        finishFade();
    }
    EXPECT_EQ(result, 1) << "the story ends";
    EXPECT_GE(updates, 36) << "the notice shows 0.6 s of story time first";
    EXPECT_FALSE(frame_.exitRequested_) << "the scene flow goes on to the title";
    EXPECT_FALSE(frame_.quitRequested());
}

TEST_F(StoryUpdate, LanguageReloadReturnsToTheLineOfTheOpenedMenu)
{
    // Step 18 replays the script from its top (rebuilding the backlog) and
    // then jumps to the line current when the configuration opened.
    dravel::test::ScopedLogThreshold debugLog(orlet::OlLogLevel::Debug);
    dravel::test::CapturingSink sink;
    const auto requestedLine = [] {
        const auto request = std::dynamic_pointer_cast<krkrz::ToLineRequest>(Kag::jumpRequest());
        return request != nullptr ? request->line() : -100;
    };
    story_->setStoryState(4);
    story_->setMenuStep(18);
    story_->setReloadLine(42);
    story_->setConfigReturnButton("btn_config");
    for (int i = 0; i < 3; ++i) {
        story_->onUpdate(kFrame);
    }
    EXPECT_TRUE(sink.contains("Backlog(0) log clear."));
    EXPECT_EQ(requestedLine(), 0);
    story_->onUpdate(kFrame);
    EXPECT_EQ(requestedLine(), 0) << "waits while the first jump runs";
    Kag::clearJumpRequest();
    story_->onUpdate(kFrame);
    EXPECT_EQ(requestedLine(), 42);
    EXPECT_EQ(story_->menuStep(), 18);
    Kag::clearJumpRequest();
    story_->onUpdate(kFrame);
    EXPECT_EQ(story_->menuStep(), 4);

    // Without a line to return to, the backlog pages are only rebuilt: the
    // entries stay.
    auto* backlog = mirel::app::fw::backlog::BacklogManager::instance();
    ASSERT_NE(backlog, nullptr) << "the story's history keeps one";
    backlog->addText("a.ks", "kept", "", 1);
    sink.clear();
    story_->setMenuStep(18);
    for (int i = 0; i < 3; ++i) {
        story_->onUpdate(kFrame);
    }
    EXPECT_EQ(backlog->entryCount(), 1u);
    EXPECT_FALSE(sink.contains("Backlog(0) log clear."));
    EXPECT_EQ(story_->menuStep(), 4);
    EXPECT_EQ(Kag::jumpRequest(), nullptr);
}

TEST_F(StoryUpdate, PanelSnapsAtMidpoint)
{
    // 1920 x 1080: closed at 1080 + 60, open 562 higher; the midpoint is 829.
    const ControlPanelGeometry geometry = ControlPanelGeometry::of(frame_.contentRect());
    ASSERT_EQ(geometry.closedY, 1140);
    ASSERT_EQ(geometry.openY, 518);
    story_->setTimelineTimes(0.2f, 0.2f);

    struct Case {
        std::int32_t dragTo;
        std::int32_t endState;
        float endY;
    };
    // Released at or below the midpoint it closes; above it, it opens.
    for (const Case& c : {Case{830, kPlay, 1140.0f}, Case{829, kPlay, 1140.0f}, Case{828, 7, 518.0f}}) {
        SCOPED_TRACE(c.dragTo);
        story_->setStoryState(kPlay);
        story_->setControlPosition(story_->getControlClosedPosition());
        story_->openControlPanel(0, false);
        story_->setStoryState(8);
        Gesture& gesture = story_->gesture();
        gesture.startX = 100;
        gesture.startY = 1000;
        gesture.onTouchMove(100, 1000 - (1140 - c.dragTo));
        story_->onUpdate(kFrame);
        std::array<float, 2> position{};
        ASSERT_TRUE(story_->getControlPosition(position));
        EXPECT_FLOAT_EQ(position[1], static_cast<float>(c.dragTo));
        gesture.cancel();
        // The easing starts where the finger left it: the first frame that
        // moves the panel puts it between the release and the end.
        for (int frame = 0; frame < 3 && position[1] == static_cast<float>(c.dragTo); ++frame) {
            story_->onUpdate(kFrame);
            ASSERT_TRUE(story_->getControlPosition(position));
        }
        EXPECT_GT(position[1], std::min(static_cast<float>(c.dragTo), c.endY));
        EXPECT_LT(position[1], std::max(static_cast<float>(c.dragTo), c.endY));
        EXPECT_GT(runUntilStateChanges(60), 1) << "it eases, not jumps";
        EXPECT_EQ(story_->storyState(), c.endState);
        ASSERT_TRUE(story_->getControlPosition(position));
        EXPECT_FLOAT_EQ(position[1], c.endY);
    }
}

TEST_F(StoryUpdate, PanelWithoutTimesOrRootNode)
{
    // Without usable times the panel is open (or closed) at once.
    story_->setTimelineTimes(0.0f, -1.0f);
    story_->setControlPosition(story_->getControlClosedPosition());
    story_->openControlPanel(2, false);
    story_->setStoryState(8);
    story_->onUpdate(kFrame);
    EXPECT_EQ(story_->storyState(), 7);
    EXPECT_TRUE(story_->menuControl().entered());
    story_->openControlPanel(3, true);
    story_->setStoryState(8);
    story_->onUpdate(kFrame);
    EXPECT_EQ(story_->storyState(), kPlay);

    // A panel without its root node logs and leaves the position alone.
    dravel::test::CapturingSink sink;
    const tvn::gui::GuiNode* root = story_->menuControl().findChild("menu_root");
    ASSERT_NE(root, nullptr);
    const auto placed = root->getPosition();
    story_->menuControl().storeLayout(nullptr);
    std::array<float, 2> position{-7.0f, -7.0f};
    EXPECT_FALSE(story_->getControlPosition(position));
    EXPECT_EQ(position[1], -7.0f);
    story_->setControlPosition({1.0f, 2.0f});
    EXPECT_EQ(root->getPosition(), placed);
    EXPECT_TRUE(sink.contains("control menu_root not found!"));
}

// A story sound standing for one of the media library's: it carries a
// media object the hand-over passes on (never played here).
class MediaBackedSound final : public krkrz::KagSound::StorySound {
public:
    explicit MediaBackedSound(std::shared_ptr<tvn::sound::SoundObject> object) : object_(std::move(object)) {}
    bool hasResource() const override { return true; }
    bool isActive() const override { return true; }
    bool isReady() const override { return true; }
    bool isPlaying() const override { return true; }
    void play(std::uint32_t) override {}
    void setVolume(float, float) override {}
    void stop(float) override {}
    void stopImmediately() override {}
    void suspend(bool) override {}
    void resume(bool) override {}
    std::shared_ptr<tvn::sound::SoundObject> soundObject() const override { return object_; }

private:
    std::shared_ptr<tvn::sound::SoundObject> object_;
};

TEST_F(StoryUpdate, EndingHandsOverBgm60)
{
    struct Case {
        std::int32_t kind;
        bool found;
    };
    // Both songs play: kinds 2 and 3 hand over "bgm60.fcd", kind 1 "bgm46.fcd".
    const auto mediaSong = [](const char* name) {
        return std::make_shared<tvn::sound::SoundObject>(
            std::weak_ptr<tvn::sound::Mixer>(), tvn::sound::SoundResourceId{name},
            std::vector<std::shared_ptr<tvn::sound::ISoundResourceProvider>>{}, 4, 1);
    };
    const auto song = mediaSong("bgm60.fcd");
    const auto firstSong = mediaSong("bgm46.fcd");
    for (const Case& c : {Case{2, true}, Case{3, true}, Case{1, false}}) {
        SCOPED_TRACE(c.kind);
        setScenario();
        krkrz::KagSound::bgmMap()["bgm60.fcd"].sound = std::make_shared<MediaBackedSound>(song);
        krkrz::KagSound::bgmMap()["bgm46.fcd"].sound = std::make_shared<MediaBackedSound>(firstSong);
        app::story::rootvalues::endingRequest() = 1;
        app::story::rootvalues::endingKind() = c.kind;
        frame_.fadeLocked_ = false;
        story_ = std::make_unique<SubFrameStory>();
        story_->setStoryState(kPlay);
        vfx::VfxManager::instance()->fadeToBlack(1.0f);

        frame_.setHandoverSound(nullptr);
        EXPECT_EQ(story_->onUpdate(kFrame), 0);
        EXPECT_EQ(frame_.handoverSound_, c.found ? song : firstSong);
        EXPECT_TRUE(frame_.fadeLocked_);
        EXPECT_EQ(story_->endingStep(), 1);
        EXPECT_EQ(story_->onUpdate(kFrame), 0);
        EXPECT_EQ(story_->endingStep(), 1) << "waits for the running fade";
        finishFade();
        EXPECT_EQ(story_->onUpdate(kFrame), 0);
        EXPECT_EQ(story_->onUpdate(kFrame), 1);
        EXPECT_EQ(story_->endingStep(), 0);
        krkrz::KagSound::clearAll();
    }
    app::story::rootvalues::endingRequest() = 0;
    frame_.fadeLocked_ = false;
}

// Records the story states reported, as (from, to).
class StoryStates final : public dravel::fw::debug::EventObserver {
public:
    void onStoryState(std::int32_t from, std::int32_t to) override { changes.emplace_back(from, to); }
    std::vector<std::pair<std::int32_t, std::int32_t>> changes;
};

TEST_F(StoryUpdate, RecorderAndBotEndTheStory)
{
    // A new visit reports its first state, so that an observer does not go
    // on from the state the previous visit ended in.
    StoryStates observer;
    dravel::fw::debug::setEventObserver(&observer);
    story_ = std::make_unique<SubFrameStory>();
    EXPECT_EQ(observer.changes, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}}));
    observer.changes.clear();

    // The recorder's next job ends the scene at once (once); its last line
    // asks the main frame to quit and stays.
    {
        dravel::test::RecordingTimeline twoJobs(0, 2);
        twoJobs.finishAll();
        EXPECT_EQ(story_->onUpdate(kFrame), 1);
        EXPECT_EQ(twoJobs.recorder().flags() & tool::TimelineRecorder::kRestartScene, 0);
        twoJobs.finishAll();
        EXPECT_FALSE(frame_.quitRequested());
        EXPECT_EQ(story_->onUpdate(kFrame), 0);
        EXPECT_TRUE(frame_.quitRequested());
    }

    // While it records, mode 0 hides a playing window for the pictures and
    // mode 1, between lines, shows a hidden one so the story plays on.
    {
        const dravel::test::RecordingTimeline jumping(0);
        story_->setStoryState(kPlay);
        story_->onUpdate(kFrame);
        EXPECT_EQ(story_->storyState(), 15);
        EXPECT_EQ(app::story::rootvalues::messageWindowVisible(), 0);
    }
    {
        const dravel::test::RecordingTimeline watching(1);
        story_->onUpdate(kFrame);
        EXPECT_EQ(story_->storyState(), kPlay);
        EXPECT_EQ(app::story::rootvalues::messageWindowVisible(), 1);
    }
    // The observer follows the recorder's changes.
    EXPECT_EQ(observer.changes, (std::vector<std::pair<std::int32_t, std::int32_t>>{{kPlay, 15}, {15, kPlay}}));
    dravel::fw::debug::setEventObserver(nullptr);

    // A bot whose goal is reached leaves the story from play and stops.
    for (const std::string& name : debug::DebugStoryBot::scenarioNames()) {
        root_.system.readmap.emplace(name, true);
    }
    const debug::DebugStoryBot* bot = dravel::test::startStoryBot("story_bot_goal_mode: 0\n");
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(story_->onUpdate(kFrame), 1);
    EXPECT_FALSE(bot->isActive());
    dravel::test::stopStoryBot();
}

TEST_F(StoryUpdate, BottomHoverHidesTheWindowAndATapShowsIt)
{
    setScenario();
    tvn::gui::GuiMenu selectLayout{orlet::OlQID("select")};
    menu::MenuApi::onMenuLoaded(&selectLayout);
    krkrz::SelectDescription choice;
    choice.count = 2;
    const std::int32_t select = menu::MenuApi::openSelect(choice);
    menu::MenuApi::update(kFrame);
    ASSERT_EQ(menu::MenuApi::findObject(select)->layout(), &selectLayout);
    story_->setStoryState(kPlay);
    story_->menuStory().setOpen(true);
    story_->menuStory().hover[0] = true;
    story_->onUpdate(kFrame);
    EXPECT_EQ(story_->storyState(), 15);
    EXPECT_EQ(app::story::rootvalues::messageWindowVisible(), 0);
    EXPECT_TRUE(selectLayout.isPaused()) << "the select's layout is locked";

    // Hidden, the scenario keeps running while the pointer stays there.
    story_->onUpdate(kFrame);
    EXPECT_EQ(story_->storyState(), 15);

    story_->gesture().tap = true;
    story_->onUpdate(kFrame);
    EXPECT_EQ(story_->storyState(), kPlay);
    EXPECT_EQ(app::story::rootvalues::messageWindowVisible(), 1);
    EXPECT_FALSE(selectLayout.isPaused());
    EXPECT_FALSE(story_->menuStory().hover[0]) << "showing clears the hover bytes";
}

TEST_F(StoryUpdate, PanelDayJumpClosesThePanelOnceTheJumpIsDone)
{
    dravel::test::ScopedLogThreshold debugLog(orlet::OlLogLevel::Debug);
    dravel::test::CapturingSink sink;
    // The day list built (empty) and the first item's question answered yes.
    menu::MenuControl& panel = story_->menuControl();
    panel.requestOpen();
    for (int frame = 0; frame < 3; ++frame) {
        panel.update(kFrame);
    }
    ASSERT_EQ(panel.step(), menu::MenuControl::kStepShown);
    panel.onItemDecided(0);
    menu::MenuApi::answer(panel.pendingDialog(), 0);
    panel.update(kFrame);
    ASSERT_EQ(panel.step(), menu::MenuControl::kStepJumpChosen);
    panel.enter();
    story_->setStoryState(7);
    story_->onUpdate(kFrame);
    EXPECT_TRUE(sink.contains("Backlog(0) log clear."));
    EXPECT_TRUE(story_->flowJumpPending());
    EXPECT_EQ(story_->slideMode(), 3);
    EXPECT_FALSE(story_->menuControl().entered());
    EXPECT_EQ(app::story::rootvalues::loadedGame(), 1);
    EXPECT_EQ(app::story::rootvalues::countAsPlayed(), 1);
    EXPECT_EQ(story_->storyState(), 7);

    // No jump is pending (the empty timeline names no day): the panel leaves.
    story_->onUpdate(kFrame);
    EXPECT_FALSE(story_->flowJumpPending());
    EXPECT_NE(panel.step(), menu::MenuControl::kStepJumpChosen) << "the menu lets go of the jump";
    EXPECT_EQ(story_->storyState(), 8);
}

TEST_F(StoryUpdate, ResidentSoundsInOrder)
{
    const auto& names = residentSoundNames();
    EXPECT_EQ(names.front(), "se083.fcd");
    EXPECT_EQ(names[44], "se127.fcd");
    EXPECT_EQ(names[45], "se131.fcd");
    EXPECT_EQ(names[127], "se417.fcd");
    EXPECT_EQ(names.back(), "se431.fcd");
}

// The story bot's speed types on the play controller, one update each: 0
// and 5 fast mode, 1 nothing, 2 to 4 auto play at speed index 0 to 2 from
// normal play or auto play at another index; a pause, fast mode and a
// disabled controller are left as they are.
using StoryBot = StoryUpdate;

TEST_F(StoryBot, SpeedTypesAsGiven)
{
    using Play = StoryPlayController;
    enum class Start { Normal, AutoIndex1, Fast, Paused, Disabled };
    struct Case {
        std::int32_t speed;
        Start start;
        std::int32_t mode;
        std::int32_t index;
    };
    const Case cases[] = {
        {0, Start::Normal, Play::FAST, 0},     {5, Start::Normal, Play::FAST, 0},
        {1, Start::Normal, Play::NORMAL, 0},   {2, Start::Normal, Play::AUTO, 0},
        {3, Start::Normal, Play::AUTO, 1},     {4, Start::Normal, Play::AUTO, 2},
        {4, Start::AutoIndex1, Play::AUTO, 2}, {3, Start::AutoIndex1, Play::AUTO, 1},
        {0, Start::AutoIndex1, Play::FAST, 1}, {3, Start::Fast, Play::FAST, 0},
        {2, Start::Paused, Play::PAUSED, 1},   {4, Start::Disabled, Play::NORMAL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("speed type " + std::to_string(c.speed) + ", start " + std::to_string(int(c.start)));
        StoryPlayController::destroyInstance();
        StoryPlayController::createInstance();
        Play* play = StoryPlayController::instance();
        setScenario();
        // Fast mode on an unread line needs "autotextskip" off.
        root_.config.autotextskip = false;
        if (c.start == Start::AutoIndex1 || c.start == Start::Paused) {
            play->setMode(Play::AUTO);
            play->startAutoPlay(1);
        }
        if (c.start == Start::Fast) {
            play->setFastMode(true);
            ASSERT_EQ(play->mode(), Play::FAST);
        }
        if (c.start == Start::Paused) {
            play->pause();
        }
        play->setEnabled(c.start != Start::Disabled);
        ASSERT_NE(dravel::test::startStoryBot("story_bot_speed_type: " + std::to_string(c.speed) + "\n"), nullptr);
        story_->onUpdate(kFrame);
        dravel::test::stopStoryBot();
        EXPECT_EQ(play->mode(), c.mode);
        EXPECT_EQ(play->speedIndex(), c.index);
        Kag::setRunningScenario(nullptr);
    }
}

} // namespace
} // namespace mirel::app::frame::story
