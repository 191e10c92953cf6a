// The root frame's scene state machine, its update steps around it, the
// frame requests and shortcut keys, the input lock and the HID routing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cstdio>

#include "StartStoryBot.h"
#include "CapturingSink.h"
#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/input/Input.h"
#include "game/app/debug/DebugMenuManager.h"
#include "game/app/debug/DebugWindowList.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/menu/MenuClock.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/frame/SceneState.h"
#include "game/app/frame/debugtop/SubFrameDebugTop.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/input/KeyActionTable.h"
#include "RecordingTimeline.h"
#include "game/app/menu/MenuApi.h"
#include "FrameSaveDatabase.h"
#include "game/app/sysmessage/SysMessageManager.h"

namespace mirel::app::frame {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;

// What a scripted scene frame answers and what was asked of it.
struct SceneScript {
    // Returned by onInitialize(). A negative value stands for a failed start, as with -7 for the
    // story and -2 for the gallery in the tests below.
    std::int32_t init = 1;
    // Update results in order; the last one repeats.
    std::vector<std::int32_t> updates{1};
    // With 0 the scene reports that it is not ready, and the resize walk asks again on the next
    // update. With 1 it accepts.
    std::int32_t resizeBegin = 1;
    bool takesTouches = false;
    // Counts the frames built from this script, which tells a scene that was started again from
    // one that just kept running.
    int made = 0;
    int updated = 0;
    int resizeBegins = 0;
    int resizeEnds = 0;
    int touches = 0;
    int pointerMoves = 0;
    // Run as this frame's own child while it updates (a two-level chain).
    SceneScript* inner = nullptr;
};

// Declared ahead because SceneChild::onUpdate() calls it, while its body needs the complete
// SceneChild.
FrameBase::ChildFactory sceneChild(SceneScript& script);

// A scene frame that does what its script says and counts what it was asked. It holds a reference,
// so the script must outlive the frame. In return the counts can still be read after the frame is
// gone.
class SceneChild final : public FrameBase {
public:
    explicit SceneChild(SceneScript& script) : script_(script) {}
    std::int32_t onInitialize() override { return script_.init; }
    std::int32_t onUpdate(float dt) override
    {
        if (script_.inner != nullptr) {
            // The inner frame's result is ignored, so the outer script alone decides when the
            // scene ends.
            runSubFrame(dt, sceneChild(*script_.inner));
        }
        // The index stops at the last entry. With updates {7, 0} the calls return 7, 0, 0 and so
        // on. The list must hold at least one entry, since size() - 1 would wrap round on an empty
        // one.
        const std::size_t index =
            std::min<std::size_t>(static_cast<std::size_t>(script_.updated), script_.updates.size() - 1);
        // Counted in the script, not in the frame, so a second frame built from the same script
        // carries on where the first one stopped.
        ++script_.updated;
        return script_.updates[index];
    }
    std::int32_t onTerminate() override { return 1; }
    std::int32_t onResizeBegin(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override
    {
        // Refused requests count too, which lets a test see how often the walk has asked.
        ++script_.resizeBegins;
        return script_.resizeBegin;
    }
    std::int32_t onResizeEnd(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override
    {
        ++script_.resizeEnds;
        return 1;
    }
    bool onTouchEnd(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t) override
    {
        // Counted before the answer is given, so the number says how often a touch was offered,
        // not how often it was taken.
        ++script_.touches;
        return script_.takesTouches;
    }
    bool onPointerMove(std::int32_t, std::int32_t, std::int32_t) override
    {
        ++script_.pointerMoves;
        return true;
    }

private:
    SceneScript& script_;
};

FrameBase::ChildFactory sceneChild(SceneScript& script)
{
    // The factory keeps a reference to the script and may run on any later update, so the script
    // has to live as long as the factory stays registered.
    return [&script]() -> FrameBase* {
        ++script.made;
        return new SceneChild(script);
    };
}

// Builds a root frame with its own game data and plays scripted scenes through it. The members are
// public because the setup functions in the tests reach them through a SceneFlow reference, which
// protected access would not allow from a derived test class.
class SceneFlow : public ::testing::Test {
public:
    // Some tests call this again in a loop to start each case afresh, so it has to replace
    // everything an earlier case may have changed, the frame and its notices included.
    void SetUp() override
    {
        DravelConfig::setAppSectionName("zym2");
        frame_ = std::make_unique<MainFrame>(1280, 720);
        common_.reset();
        product_.reset();
        // A pending jump outlives a data reset; each test starts without one.
        gamedata::flowdata::pendingJump(common_) = -1;
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        gamedata::zym::GameDataRoot::setInstance(&product_);
        // Replaced with a new manager, so notices() reports just what this test's scenes have
        // posted.
        frame_->sysMessageManager_ = std::make_shared<sysmessage::SysMessageManager>(nullptr);
    }
    void TearDown() override
    {
        // The registered objects are members of the fixture and end with it, so the global
        // pointers are cleared before that.
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
        gamedata::zym::GameDataRoot::setInstance(nullptr);
        DravelConfig::unload();
        DravelConfig::setAppSectionName("");
    }

    // Runs `state` with a frame ending on `exit` until the state changes
    // (at most a few updates): the next state.
    std::int32_t finish(std::int32_t state, std::int32_t exit)
    {
        // A new script brings the counts back to zero. Without that, the update count of an
        // earlier run would go on rising.
        script_ = SceneScript{};
        script_.updates = {exit};
        frame_->sceneFrames().setFactory(state, sceneChild(script_));
        frame_->setSceneState(state);
        // A scene that restarts into its own state never leaves the loop early. The limit of four
        // ends it, and the same state is returned, as the "story restarts" cases expect.
        for (int i = 0; i < 4 && frame_->sceneState() == state; ++i) {
            frame_->onUpdate(kStep);
        }
        return frame_->sceneState();
    }
    std::vector<std::string> notices() const
    {
        // The names come in the order the manager holds them, so back() is the newest notice.
        std::vector<std::string> names;
        for (const auto& message : frame_->sysMessageManager_->messages()) {
            names.push_back(message.name);
        }
        return names;
    }

    static constexpr float kStep = 1.0f / 60.0f;
    gamedata::cmn::GameDataRoot common_;
    gamedata::zym::GameDataRoot product_;
    std::unique_ptr<MainFrame> frame_;
    // A member and not a local of finish(), because the factory registered there goes on referring
    // to it after finish() has returned.
    SceneScript script_;
};

TEST_F(SceneFlow, FirstUpdateWalksBootToTheTitle)
{
    SceneScript title;
    // Result 0 keeps the title running, so the walk ends there.
    title.updates = {0};
    frame_->sceneFrames().setFactory(SCENE_TITLE, sceneChild(title));
    EXPECT_EQ(frame_->onUpdate(kStep), 0);
    // One update passes through all the boot states and still builds and updates the title once,
    // instead of taking a frame for each state.
    EXPECT_EQ(frame_->sceneTrail(), (std::vector<std::int32_t>{0, 1, 3, 4}));
    EXPECT_EQ(title.made, 1);
    EXPECT_EQ(title.updated, 1);

    // The boot keys send the first update elsewhere, in the order read.
    const struct {
        // Text for the body of the "zym2" section, the name that SetUp() registers. The first two
        // cases set two keys at once to show which of them wins.
        const char* keys;
        std::vector<std::int32_t> trail;
    } cases[] = {
        {"story_debug: true\ndebug_story_continue: true\n", {0, 10}},
        {"debug_story_continue: true\ndebug_menu_start: x\n", {0, 9}},
        {"debug_menu_start: title\n", {0, 3, 4}},
    };
    for (const auto& c : cases) {
        // The previous case's keys must go first, or they would still decide the route of this
        // one.
        DravelConfig::unload();
        ASSERT_TRUE(DravelConfig::load(std::string("zym2 {\n") + c.keys + "}\n"));
        // The boot keys act on a frame's first update, which frame_ has already used up, so each
        // case needs a new frame.
        MainFrame frame(1280, 720);
        frame.sceneFrames().setFactory(SCENE_TITLE, sceneChild(title));
        frame.onUpdate(kStep);
        EXPECT_EQ(frame.sceneTrail(), c.trail) << c.keys;
    }
}

TEST_F(SceneFlow, ExitCodesChooseTheNextScene)
{
    const struct {
        const char* what;
        std::int32_t state;
        std::int32_t exit;
        // Optional preparation, run after SetUp() and before the scene. It sets the request or
        // flag that has to outrank the exit code: a memory request turns title code 1 from the
        // story to the memory scene.
        std::function<void(SceneFlow&)> setup;
        std::int32_t next;
        // The shrine and minigame B expect layout 1, the other scenes 0. The "shrine back to 720"
        // case first enters the shrine from the title, so that there is a layout to return from.
        std::int32_t layout;
    } cases[] = {
        {"title story", SCENE_TITLE, 1, nullptr, SCENE_STORY, 0},
        {"title continue", SCENE_TITLE, 2, nullptr, SCENE_CONTINUE, 0},
        {"title gallery", SCENE_TITLE, 3, nullptr, SCENE_GALLERY, 0},
        {"title shrine", SCENE_TITLE, 4, nullptr, SCENE_SHRINE, 1},
        {"title minigame b", SCENE_TITLE, 6, nullptr, SCENE_MINIGAME_B, 1},
        {"title memory request wins", SCENE_TITLE, 1,
         [](SceneFlow& t) { gamedata::flowdata::memoryRequest(t.product_) = 1; }, SCENE_MEMORY, 0},
        {"title gallery request", SCENE_TITLE, 2,
         [](SceneFlow& t) { gamedata::flowdata::galleryRequest(t.product_) = 1; }, SCENE_GALLERY, 0},
        {"title unexpected code keeps the title", SCENE_TITLE, 9, nullptr, SCENE_TITLE, 0},
        {"gallery to story", SCENE_GALLERY, 2, nullptr, SCENE_STORY, 0},
        {"gallery to title", SCENE_GALLERY, 1, nullptr, SCENE_TITLE, 0},
        {"memory", SCENE_MEMORY, 3, nullptr, SCENE_STORY, 0},
        {"debug story", SCENE_DEBUG_STORY, 1, nullptr, SCENE_STORY, 0},
        {"movie test", SCENE_MOVIE_TEST, 1, nullptr, SCENE_DEBUG_TOP, 0},
        {"shrine back to 720", SCENE_SHRINE, 1, [](SceneFlow& t) { t.finish(SCENE_TITLE, 4); }, SCENE_TITLE, 0},
        {"story restarts for a continue", SCENE_STORY, 1,
         [](SceneFlow& t) { gamedata::flowdata::continueSlot(t.common_) = 3; }, SCENE_STORY, 0},
        {"story restarts for a quick load (slot -1, kind 1)", SCENE_STORY, 1,
         [](SceneFlow& t) {
             gamedata::flowdata::continueSlot(t.common_) = -1;
             gamedata::flowdata::continueKind(t.common_) = 1;
         },
         SCENE_STORY, 0},
        {"story restarts for a jump", SCENE_STORY, 1,
         [](SceneFlow& t) { gamedata::flowdata::pendingJump(t.common_) = 0; }, SCENE_STORY, 0},
        {"story to the ending", SCENE_STORY, 1, [](SceneFlow& t) { gamedata::flowdata::endingPending(t.common_) = 1; },
         SCENE_ENDING, 0},
        {"story in a special play mode", SCENE_STORY, 1,
         [](SceneFlow& t) { gamedata::flowdata::playModeFlags(t.common_) = 1; }, SCENE_TITLE, 0},
        {"story saves first", SCENE_STORY, 1, nullptr, SCENE_WAIT_SAVE, 0},
        {"ending in a special play mode", SCENE_ENDING, 1,
         [](SceneFlow& t) { gamedata::flowdata::playModeFlags(t.common_) = 2; }, SCENE_TITLE, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh frame and fresh game data.
        SetUp();
        // Most cases have no setup, and calling an empty std::function would throw.
        if (c.setup) {
            c.setup(*this);
        }
        EXPECT_EQ(finish(c.state, c.exit), c.next) << c.what;
        EXPECT_EQ(frame_->layoutMode(), c.layout) << c.what;
    }

    // A language change (7) starts a new title visit, which no unknown code
    // does without an assertion.
    for (const std::int32_t code : {7, 9}) {
        SetUp();
        const dravel::test::ScopedLogThreshold errors(orlet::OlLogLevel::Error);
        dravel::test::CapturingSink log;
        SceneScript title;
        // The first visit returns the code. The second shares the script's update count, so it
        // gets the 0 and stays, which keeps the number of visits at two.
        title.updates = {code, 0};
        frame_->sceneFrames().setFactory(SCENE_TITLE, sceneChild(title));
        frame_->setSceneState(SCENE_TITLE);
        // The state is SCENE_TITLE before and after, so the second build of the frame is the only
        // sign that a new visit has begun.
        for (int i = 0; i < 4 && title.made < 2; ++i) {
            frame_->onUpdate(kStep);
        }
        EXPECT_EQ(title.made, 2) << code;
        EXPECT_EQ(frame_->sceneState(), SCENE_TITLE) << code;
        EXPECT_FALSE(frame_->quitRequested()) << code;
        // Code 7 must pass without an assertion and code 9 must log one, though both start a new
        // visit.
        EXPECT_EQ(log.contains("mirel assertion failed"), code != 7) << code;
    }
}

TEST_F(SceneFlow, EndingsReturnToTheStoryOrSaveOnTheWayToTheTitle)
{
    gamedata::flowdata::endingPending(common_) = 1;
    // Ending 2 leads to route 1, while ending 5 further down leads to route 5, so the route is not
    // simply the ending's number.
    gamedata::flowdata::endingNumber(common_) = 2;
    EXPECT_EQ(finish(SCENE_ENDING, 1), SCENE_STORY);
    EXPECT_EQ(gamedata::flowdata::currentRoute(product_), 1);
    EXPECT_EQ(gamedata::flowdata::endingNumber(common_), 2) << "the story reads the ending values";

    gamedata::flowdata::endingNumber(common_) = 5;
    EXPECT_EQ(finish(SCENE_ENDING, -3), SCENE_STORY) << "an ending whose update failed ends too";
    EXPECT_EQ(gamedata::flowdata::currentRoute(product_), 5);

    // Any other ending: one new-route notice, the values cleared, a system
    // save, then the title once the save manager is idle.
    gamedata::flowdata::endingNumber(common_) = 1;
    gamedata::flowdata::newRouteNotice1(product_) = 1;
    gamedata::flowdata::newRouteNotice2(product_) = 1;
    dravel::test::FrameSaveDatabase saves;
    saves.open();
    // Holding back the disk writes keeps the save unfinished, so the waiting state can be
    // observed. The optional lets the hold be released in the middle of the test.
    std::optional<dravel::test::HeldDiskWrites> held(std::in_place);
    EXPECT_EQ(finish(SCENE_ENDING, 1), SCENE_WAIT_SAVE);
    EXPECT_EQ(notices(), (std::vector<std::string>{"string_msg_newroute"}));
    // Both notices were pending but just one is shown. The first is used up and the second stays
    // for a later occasion.
    EXPECT_EQ(gamedata::flowdata::newRouteNotice1(product_), 0);
    EXPECT_EQ(gamedata::flowdata::newRouteNotice2(product_), 1);
    EXPECT_EQ(gamedata::flowdata::endingPending(common_), 0);
    EXPECT_EQ(gamedata::flowdata::endingNumber(common_), -1);
    // One more update while the writes are held: the scene must not move on before the save is
    // done.
    frame_->onUpdate(kStep);
    EXPECT_EQ(frame_->sceneState(), SCENE_WAIT_SAVE);
    held.reset();
    // The system save is requested first and the flush follows it, which is the order the list
    // checks.
    EXPECT_EQ(dravel::test::FrameSaveDatabase::takeRequests(),
              (std::vector<std::string>{"saveSystemSaveDataRequest", "flushSaveDataRequest()"}));
    frame_->onUpdate(kStep);
    EXPECT_EQ(frame_->sceneState(), SCENE_TITLE);
}

TEST_F(SceneFlow, StoryEndShowsOneNoticeAndQuitsWhenAsked)
{
    gamedata::flowdata::autosaveNotice(product_) = 1;
    gamedata::flowdata::newRouteNotice2(product_) = 1;
    frame_->blankUntilReady_ = true;
    EXPECT_EQ(finish(SCENE_STORY, 1), SCENE_WAIT_SAVE);
    // The new-route notice goes before the autosave notice. The latter stays pending, as the next
    // check shows, and appears when the story ends a second time.
    EXPECT_EQ(notices(), (std::vector<std::string>{"string_msg_newroute"}));
    EXPECT_EQ(gamedata::flowdata::autosaveNotice(product_), 1);
    EXPECT_FALSE(frame_->blankUntilReady_);
    EXPECT_FALSE(frame_->storyRunning_);

    EXPECT_EQ(finish(SCENE_STORY, 1), SCENE_WAIT_SAVE);
    EXPECT_EQ(notices().back(), "string_msg_autosave");
    EXPECT_EQ(frame_->sysMessageManager_->messages().back().remainingMs, 3000);

    // A quit asked for by the story (or the title) ends the game loop.
    frame_->exitRequested_ = true;
    script_ = SceneScript{};
    frame_->sceneFrames().setFactory(SCENE_TITLE, sceneChild(script_));
    frame_->setSceneState(SCENE_TITLE);
    // The scripted title ends with code 1, which would normally start the story. The exit request
    // takes precedence: this update still returns 0, and from the next one on the result is 1.
    EXPECT_EQ(frame_->onUpdate(kStep), 0);
    EXPECT_EQ(frame_->onUpdate(kStep), 1);
    EXPECT_EQ(frame_->sceneState(), SCENE_QUIT);
    EXPECT_EQ(frame_->onUpdate(kStep), 1);
}

// Clicks button `number` of the newest debug window through the game frame.
void clickDebugButton(MainFrame& frame, std::int32_t number)
{
    // The cast holds only while the newest window contains a button list, so open such a menu
    // before calling this.
    const auto* list =
        static_cast<const debug::DebugWindowList*>(debug::DebugMenuManager::instance()->windows().head()->child());
    const debug::DebugWindowPartsBase* button = list->item(number);
    // Buttons are placed within the content area but touches arrive in window pixels, so the
    // area's left edge is added. At 2560x1080 that edge is 320. The top edge is 0 at both sizes
    // used here and is left out. The extra 4 pixels move the point inside the button.
    const std::int32_t xs[] = {button->x() + frame.contentRect().x + 4};
    const std::int32_t ys[] = {button->y() + 4};
    frame.onHidTouchEnd(xs, ys, 1, 0);
}

TEST_F(SceneFlow, DebugTopButtonsChooseTheNextScene)
{
    // The title makes no frame here, so the debug top's runner stays free.
    frame_->sceneFrames().setFactory(SCENE_TITLE, [] { return static_cast<FrameBase*>(nullptr); });
    // Disabled (as every player runs it): straight on to the title.
    frame_->setSceneState(SCENE_DEBUG_TOP);
    frame_->onUpdate(kStep);
    // With the debug top disabled, a single update goes through to the title and no menu is
    // opened.
    EXPECT_EQ(frame_->sceneTrail(), (std::vector<std::int32_t>{1, 3, 4}));

    // The boot menu's buttons, clicked as a developer would.
    frame_->setDebugTopEnabledForTests(true);
    // The manager has to exist before the debug top is entered, since the scene opens its boot
    // menu there.
    debug::DebugMenuManager::create();
    const struct {
        std::int32_t button;
        std::int32_t next;
    } cases[] = {{1, SCENE_TITLE_PREPARE},
                 {2, SCENE_DEBUG_STORY},
                 {3, SCENE_SHRINE},
                 {4, SCENE_MINIGAME_A},
                 {5, SCENE_MINIGAME_B}};
    for (const auto& c : cases) {
        frame_->setSceneState(SCENE_DEBUG_TOP);
        frame_->onUpdate(kStep);
        ASSERT_EQ(debug::DebugMenuManager::instance()->windows().size(), 1u) << "the boot menu is open";
        // The menu opened in the update before. This one shows that the scene waits when no button
        // has been clicked.
        frame_->onUpdate(kStep);
        EXPECT_EQ(frame_->sceneState(), SCENE_DEBUG_TOP) << "no button yet";
        clickDebugButton(*frame_, c.button);
        // A click does not change the scene by itself. The choice is picked up by a later update,
        // and the limit keeps a lost click from hanging the test.
        for (int i = 0; i < 4 && frame_->sceneState() == SCENE_DEBUG_TOP; ++i) {
            frame_->onUpdate(kStep);
        }
        EXPECT_EQ(frame_->sceneState(), c.next) << c.button;
        // A window left open here would also break the count of one in the next round.
        EXPECT_TRUE(debug::DebugMenuManager::instance()->windows().empty()) << "the menu went with its scene";
    }
    debug::DebugMenuManager::destroy();
}

TEST_F(SceneFlow, DebugToolsSendTheTitleToTheStory)
{
    // A capture job sends the title and the debug top to the story, the
    // bot only the title, and only while it is active.
    {
        // The capture job lasts as long as this object, so the block around it ends the job before
        // the bot is tested.
        const dravel::test::RecordingTimeline recording;
        for (const std::int32_t state : {SCENE_TITLE, SCENE_DEBUG_TOP}) {
            frame_->setSceneState(state);
            frame_->onUpdate(kStep);
            EXPECT_EQ(frame_->sceneState(), SCENE_STORY) << state;
        }
    }
    // No capture job and no bot are active now, so the title has to hold. That makes the bot the
    // only possible cause of the change further down.
    frame_->setSceneState(SCENE_TITLE);
    frame_->onUpdate(kStep);
    EXPECT_EQ(frame_->sceneState(), SCENE_TITLE) << "the bot is not running";
    ASSERT_NE(dravel::test::startStoryBot(), nullptr);
    frame_->onUpdate(kStep);
    EXPECT_EQ(frame_->sceneState(), SCENE_STORY);
    dravel::test::stopStoryBot();

    // Continue without any save: none to continue, the story starts afresh.
    gamedata::flowdata::continueSlot(common_) = 4;
    frame_->setSceneState(SCENE_CONTINUE);
    frame_->onUpdate(kStep);
    EXPECT_EQ(frame_->sceneState(), SCENE_STORY);
    // Both values have to go back to -1. Slot -1 together with kind 1 means a quick load, so a
    // leftover kind could make the story restart when it ends.
    EXPECT_EQ(gamedata::flowdata::continueSlot(common_), -1);
    EXPECT_EQ(gamedata::flowdata::continueKind(common_), -1);
}

TEST_F(SceneFlow, NegativeResultEndsUpdate)
{
    SceneScript story;
    // The scene fails while starting, before its first update, and this value must come out of the
    // root frame's update unchanged.
    story.init = -7;
    frame_->sceneFrames().setFactory(SCENE_STORY, sceneChild(story));
    frame_->setSceneState(SCENE_STORY);
    // The menu clock advances in a step after the scene, so an unchanged clock proves that the
    // update ended early.
    const float clock = menu::menuClock();
    EXPECT_EQ(frame_->onUpdate(kStep), -7);
    EXPECT_EQ(frame_->lastError(), -7);
    EXPECT_EQ(frame_->sceneState(), SCENE_STORY);
    EXPECT_FALSE(frame_->storyRunning_);
    EXPECT_EQ(menu::menuClock(), clock) << "the steps after the scene are skipped";

    // The gallery treats a failure as its end and the update goes on.
    frame_->setSceneState(SCENE_GALLERY);
    SceneScript gallery;
    gallery.init = -2;
    frame_->sceneFrames().setFactory(SCENE_GALLERY, sceneChild(gallery));
    // Here the failure is turned into a normal end of the scene: the result is 0, the title
    // follows and the clock runs on.
    EXPECT_EQ(frame_->onUpdate(kStep), 0);
    EXPECT_EQ(frame_->sceneState(), SCENE_TITLE);
    EXPECT_GT(menu::menuClock(), clock);
    // Still the story's error. The gallery's -2 is not recorded, and a later good update does not
    // clear the old value.
    EXPECT_EQ(frame_->lastError(), -7);
}

TEST_F(SceneFlow, ResizeWalkPausesScene)
{
    SceneScript story;
    story.updates = {0};
    // The scene refuses at first, so that the walk can be watched while it waits.
    story.resizeBegin = 0;
    frame_->sceneFrames().setFactory(SCENE_STORY, sceneChild(story));
    frame_->setSceneState(SCENE_STORY);
    frame_->onUpdate(kStep);
    ASSERT_EQ(story.updated, 1);

    // Only asks for the new size. The walk begins in the next update, which also locks the input.
    frame_->onResize(2560, 1080);
    frame_->onUpdate(kStep);
    EXPECT_EQ(frame_->resizeWalkState(), 1);
    EXPECT_TRUE(frame_->inputLocked_);
    // The scene is not ready: the walk waits on it, the scene does not run.
    frame_->onUpdate(kStep);
    frame_->onUpdate(kStep);
    // Two updates have asked the scene twice, yet its own update count stays at 1 and the old
    // content area is still in force.
    EXPECT_EQ(story.resizeBegins, 2);
    EXPECT_EQ(story.updated, 1);
    EXPECT_EQ(frame_->contentRect(), (ContentRect{1280, 720, 0, 0}));

    story.resizeBegin = 1;
    frame_->onUpdate(kStep); // begin accepted, area installed
    // The area keeps the 16:9 shape of 1280x720. At height 1080 it is 1920 wide, and the remaining
    // 2560 - 1920 = 640 pixels leave 320 on the left.
    EXPECT_EQ(frame_->contentRect(), (ContentRect{1920, 1080, 320, 0}));
    frame_->onUpdate(kStep); // end
    frame_->onUpdate(kStep); // finish, and the scene runs again
    EXPECT_EQ(story.resizeEnds, 1);
    EXPECT_EQ(frame_->resizeWalkState(), 0);
    EXPECT_FALSE(frame_->inputLocked_) << "the earlier lock state is back";
    // The scene runs again in the same update that finishes the walk, so no extra frame is lost.
    EXPECT_EQ(story.updated, 2);
}

TEST_F(SceneFlow, TimeIsClampedBeforeAnythingSeesIt)
{
    SceneScript title;
    title.updates = {0};
    frame_->sceneFrames().setFactory(SCENE_TITLE, sceneChild(title));
    const float clock = menu::menuClock();
    // Half a second comes in, but a step is limited to 0.1. The menu clock must get the limited
    // value as well, not the raw one.
    frame_->onUpdate(0.5f);
    EXPECT_FLOAT_EQ(frame_->elapsed(), 0.1f);
    // The clock has run through every earlier test: its float steps grow.
    EXPECT_NEAR(menu::menuClock() - clock, 0.1f, 1e-3f);
}

// --- input lock and HID routing ---------------------------------------------

TEST_F(SceneFlow, InputLockAndTouchRouting)
{
    // Setting the lock also passes it to the input system, so an instance has to exist for that
    // part to be checked.
    auto* input = dravel::fw::input::Input::createInstance();
    frame_->setInputLocked(true);
    EXPECT_TRUE(frame_->inputLocked_);
    EXPECT_TRUE(frame_->touchLocked_);
    EXPECT_TRUE(input->isInputLocked());

    SceneScript outer;
    outer.updates = {0};
    frame_->sceneFrames().setFactory(SCENE_STORY, sceneChild(outer));
    frame_->setSceneState(SCENE_STORY);
    // The scene's frame is built in this update. Before it there would be no frame to offer a
    // touch to, and the locked check would prove nothing.
    frame_->onUpdate(kStep);
    const std::int32_t xs[] = {10};
    const std::int32_t ys[] = {20};
    frame_->onHidTouchEnd(xs, ys, 1, 0);
    EXPECT_EQ(outer.touches, 0) << "locked";

    frame_->setInputLocked(false);
    EXPECT_FALSE(input->isInputLocked());
    EXPECT_FALSE(frame_->touchLocked_);
    frame_->onHidTouchEnd(xs, ys, 1, 0);
    EXPECT_EQ(outer.touches, 1);
    dravel::fw::input::Input::destroyInstance();

    // Down the chain until a frame takes it.
    SceneScript inner;
    inner.updates = {0};
    outer.inner = &inner;
    // The outer frame starts its inner child while it updates, so the chain has two levels only
    // after this call.
    frame_->onUpdate(kStep);
    ASSERT_EQ(inner.made, 1);
    frame_->onHidTouchEnd(xs, ys, 1, 0);
    EXPECT_EQ(inner.touches, 1) << "the scene passed it on";
    outer.takesTouches = true;
    frame_->onHidTouchEnd(xs, ys, 1, 0);
    // The earlier touches were one alone and one passed on to the inner frame. This third one
    // stops at the outer frame.
    EXPECT_EQ(outer.touches, 3);
    EXPECT_EQ(inner.touches, 1) << "the scene took it";
    outer.inner = nullptr;

    // An open debug menu sees touches first, with the content offset, and
    // keeps them from the frames; the pointer is not offered to it.
    frame_->onResize(2560, 1080);
    // Right after onResize() the walk state is still 0 and the request is merely pending, so both
    // have to be checked. Otherwise the loop would end before the walk had begun.
    for (int i = 0; i < 10 && (frame_->isResizePending() || frame_->resizeWalkState() != 0); ++i) {
        frame_->onUpdate(kStep);
    }
    ASSERT_EQ(frame_->contentRect().x, 320);
    debug::DebugMenuManager* menus = debug::DebugMenuManager::create();
    debug::DebugMenuSelector* selector = menus->createRouteSelector();
    // Clicks in window pixels, 320 to the right of the button's own position. The selector
    // answering 2 shows that the offset is taken off again.
    clickDebugButton(*frame_, 2);
    EXPECT_EQ(outer.touches, 3) << "the button took it";
    EXPECT_EQ(selector->update(), 2) << "button 2 in drawing-area pixels";
    frame_->onHidTouchEnd(xs, ys, 1, 0);
    EXPECT_EQ(outer.touches, 4) << "outside every button";
    frame_->onHidCursorMove(1, 2, 0);
    EXPECT_EQ(outer.pointerMoves, 1);
    // The selector is taken out before its manager is destroyed. After that the pointer goes to
    // the scene as before.
    menus->remove(selector);
    debug::DebugMenuManager::destroy();
    frame_->onHidCursorMove(1, 2, 0);

    // Each operation answers to its own flag: touches to the touch lock,
    // the pointer to the input lock.
    frame_->touchLocked_ = true;
    frame_->onHidTouchEnd(xs, ys, 1, 0);
    frame_->onHidCursorMove(1, 2, 0);
    EXPECT_EQ(outer.touches, 4);
    EXPECT_EQ(outer.pointerMoves, 3);
    frame_->touchLocked_ = false;
    frame_->inputLocked_ = true;
    frame_->onHidTouchEnd(xs, ys, 1, 0);
    frame_->onHidCursorMove(1, 2, 0);
    // With only the input lock set, the touch gets through, from 4 to 5, and the pointer count
    // stays at 3.
    EXPECT_EQ(outer.touches, 5);
    EXPECT_EQ(outer.pointerMoves, 3);
}

TEST_F(SceneFlow, DebugTextOnlyInDisplayModeOne)
{
    dravel::test::ScopedLogThreshold debugLog(orlet::OlLogLevel::Debug);
    dravel::test::CapturingSink sink;
    // Throws away lines that earlier tests may have left, so the empty result below belongs to
    // this update.
    dravel::fw::debug::DebugString::takeFrameLines();
    frame_->onUpdate(kStep);
    EXPECT_TRUE(dravel::fw::debug::DebugString::takeFrameLines().empty());

    dravel::fw::setDispDebugString(true);
    dravel::fw::setDispDebugMode(true);
    // The key map's mode is what the "INPUT MODE" line prints, so it has to be set before the
    // update.
    input::GameKeyMap::create(nullptr)->setSaveLoadMode();
    frame_->onUpdate(1.5f); // over a second: the memory figure is read
    const std::vector<std::string> lines = dravel::fw::debug::DebugString::takeFrameLines();
    // The switches and the key map are global. They are put back before the first ASSERT, which
    // would leave the test early if it failed.
    input::GameKeyMap::destroy();
    dravel::fw::setDispDebugMode(false);
    dravel::fw::setDispDebugString(false);

    ASSERT_EQ(lines.size(), 5u);
    // A resident size is well above 10000 KB, so both figures are in MB.
    unsigned now = 0;
    unsigned peak = 0;
    char unit[3] = {};
    // The width of 2 matches the three-character buffer, which also needs room for the terminating
    // zero. All three fields must be read, so a figure in KB fails here.
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "MEM:%uMB/%u%2s", &now, &peak, unit), 3) << lines[0];
    EXPECT_STREQ(unit, "MB");
    EXPECT_GT(now, 0u);
    EXPECT_GE(peak, now);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "INPUT MODE: SaveLoad");
    EXPECT_EQ(lines[3], "GAME PAD: Both");
    EXPECT_EQ(lines[4], "INPUT LOCK: FALSE");
    EXPECT_TRUE(sink.contains("MEM PEAK:" + std::to_string(peak) + "MiB"));
}

// --- frame requests -----------------------------------------------------------

class FrameRequests : public SceneFlow {
protected:
    // Action a sits on key 10 + a - 34, so action 34 is on key 10 and action 38 on key 14.
    static constexpr int kFirstKey = 10;

    void SetUp() override
    {
        SceneFlow::SetUp();
        input_ = dravel::fw::input::Input::createInstance();
        input_->initialize();
        // Actions 34-38 on keys 10-14.
        std::vector<dravel::fw::input::KeyAction> actions(input::GameKeyMap::kActionCount);
        for (int action = 0; action < input::GameKeyMap::kActionCount; ++action) {
            // Actions 0 to 15 get a bit of their own, for example 16 for action 4. The rest get
            // the plain value 1.
            actions[static_cast<std::size_t>(action)].value = action < 16 ? 1 << action : 1;
            if (action >= 34) {
                actions[static_cast<std::size_t>(action)].codes[0] = kFirstKey + action - 34;
            }
        }
        input_->setActionTable(actions);
        input::GameKeyMap::create(nullptr);
    }
    void TearDown() override
    {
        input::GameKeyMap::destroy();
        dravel::fw::input::Input::destroyInstance();
        // Drops the dialog that a shortcut test may have opened. A menu left over would block the
        // panel shortcut in the next test.
        menu::MenuApi::initialize();
        SceneFlow::TearDown();
    }
    // Presses the keys of `actions` for one input update.
    void press(std::initializer_list<int> actions)
    {
        // Closes the previous input update first, so that the keys queued next belong to a new
        // one. Pass only actions 34 to 38, since no others have a key in this table.
        input_->endFrame();
        for (int action : actions) {
            input_->keyboard().queueKey(static_cast<std::uint8_t>(kFirstKey + action - 34), true);
        }
        input_->update(kStep);
    }
    std::vector<int> queued() const { return {frame_->requests().begin(), frame_->requests().end()}; }

    dravel::fw::input::Input* input_ = nullptr;
};

TEST_F(FrameRequests, QueueKeepsOneOfEach)
{
    EXPECT_EQ(frame_->postRequest(13), 13);
    frame_->postRequest(2);
    frame_->postRequest(13);
    // Posting 13 a second time neither adds an entry nor moves the old one behind the 2.
    EXPECT_EQ(queued(), (std::vector<int>{13, 2}));
    EXPECT_TRUE(frame_->cancelRequest(13));
    EXPECT_FALSE(frame_->cancelRequest(13));
    EXPECT_EQ(queued(), (std::vector<int>{2}));

    // Key masks: action 7's bit posts 2, 4's posts 3, 13's posts 4; first match.
    frame_->cancelRequest(2);
    // Bits 4 and 13 are both set, but just one request is posted. It is the 3 of action 4, so
    // action 4 is tried before action 13.
    EXPECT_TRUE(frame_->postRequestFromKeys((1u << 13) | (1u << 4)));
    EXPECT_FALSE(frame_->postRequestFromKeys(1u << 5));
    EXPECT_TRUE(frame_->postRequestFromKeys(1u << 7));
    EXPECT_EQ(queued(), (std::vector<int>{3, 2}));

    EXPECT_EQ(input::KeyActionTable::indexOfAction6(), 6);
    EXPECT_EQ(input::KeyActionTable::indexOf(24), -1);
    EXPECT_EQ(input::KeyActionTable::indexOf(38), 38);
}

TEST_F(FrameRequests, ShortcutsPostTheirRequest)
{
    const struct {
        int action;
        int request;
    } cases[] = {{34, 13}, {35, 14}, {36, 15}, {37, 16}, {38, 4}};
    for (const auto& c : cases) {
        press({c.action});
        EXPECT_FALSE(frame_->checkShortcutKeysInView()) << "no view that takes shortcuts is shown";
        EXPECT_TRUE(frame_->checkShortcutKeys()) << c.action;
        EXPECT_EQ(queued(), (std::vector<int>{c.request})) << c.action;
        // The queue is emptied for the next round, because each round expects to find its own
        // request alone.
        frame_->cancelRequest(static_cast<std::uint8_t>(c.request));
    }
    // The panel shortcut needs the both-hands layout and no modal menu.
    input::GameKeyMap::instance()->setPadLayoutStyle(input::GameKeyMap::kPadSingle);
    press({38});
    EXPECT_FALSE(frame_->checkShortcutKeys());
    input::GameKeyMap::instance()->setPadLayoutStyle(input::GameKeyMap::kPadBoth);
    menu::MenuApi::openYesNoDialog("string_exit_warn");
    EXPECT_FALSE(frame_->checkShortcutKeys());
    // Locked input triggers nothing.
    menu::MenuApi::initialize();
    frame_->setInputLocked(true);
    press({34});
    EXPECT_FALSE(frame_->checkShortcutKeys());
    EXPECT_TRUE(queued().empty());
}

TEST_F(FrameRequests, PlayModeMakesTwelve)
{
    gamedata::flowdata::playModeFlags(common_) = 1;
    press({34});
    EXPECT_TRUE(frame_->checkShortcutKeys());
    press({37});
    EXPECT_TRUE(frame_->checkShortcutKeys());
    // In this play mode action 34 posts 12 instead of 13, and action 37 posts 12 instead of 16.
    // The second call still returns true, but the queue keeps one entry.
    EXPECT_EQ(queued(), (std::vector<int>{12}));
}

} // namespace
} // namespace mirel::app::frame
