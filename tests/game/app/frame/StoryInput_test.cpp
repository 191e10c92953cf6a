// The story frame's input: the pointer slots and their routing to the open
// menus, the wheel's cooldown, the menu actions read from requests and
// drags, the play actions of keys and drag holds and what they do, the
// scenario position line, the GUI events and the download dialogs. The frame
// runs on a game main frame without a GUI manager or view service.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "MenuWindowsProbe.h"
#include "../../../fw/db/SaveDbFixture.h"
#include "CapturingSink.h"
#include "TempDir.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/input/Input.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/story/StoryUiLock.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagJumpRequests.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuObject.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/loader/DownloadListener.h"
#include "FrameSaveDatabase.h"
#include "game/app/saveload/SaveloadManager.h"
#include "game/app/vfx/VfxManager.h"
#include "tvn/gui/GuiMenu.h"

namespace mirel::app::frame::story {
namespace {

namespace Kag = krkrz::Kag;
using gamedata::cmn::GameDataRoot;

constexpr float kInputFrame = 1.0f / 60.0f;

// Public: the case tables' lambdas arrange the fixture through a reference.
class StoryInput : public ::testing::Test {
public:
    void SetUp() override
    {
        root_.reset();
        GameDataRoot::setInstance(&root_);
        krkrz::StoryFrameState::instance().reset();
        vfx::VfxManager::create();
        input::GameKeyMap::create(nullptr);
        StoryPlayController::createInstance();
        frame_.applyResize(1920, 1080, 0, 0);
        story_ = std::make_unique<SubFrameStory>();
    }
    void TearDown() override
    {
        story_.reset();
        Kag::setRunningScenario(nullptr);
        Kag::clearJumpRequest();
        krkrz::KagSound::clearAll();
        StoryPlayController::destroyInstance();
        input::GameKeyMap::destroy();
        vfx::VfxManager::destroy();
        dravel::fw::input::Input::destroyInstance();
        menu::MenuApi::initialize();
        app::story::deleteUiLockWord();
        app::story::rootvalues::inputBlock() = 0;
        Kag::setSkipRequest(0);
        krkrz::StoryFrameState::instance().reset();
        GameDataRoot::setInstance(nullptr);
    }

    void setScenario() { Kag::setRunningScenario(std::make_shared<krkrz::KagScenario>("play.ks", 0, nullptr)); }
    void markRead() { root_.system.setRead("play.ks", 0, 0); }

    void press(std::int32_t x, std::int32_t y, std::int32_t kind = 0) { story_->onTouchBegin(&x, &y, 1, kind); }
    void move(std::int32_t x, std::int32_t y) { story_->onTouchMove(&x, &y, 1); }
    void release(std::int32_t x, std::int32_t y, std::int32_t kind = 0) { story_->onTouchEnd(&x, &y, 1, kind); }
    // A drag from (x0, y0) to (x1, y1) in two moves, the finger kept down.
    void drag(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    {
        press(x0, y0);
        move((x0 + x1) / 2, (y0 + y1) / 2);
        move(x1, y1);
    }
    bool requestPosted(std::uint8_t id) { return frame_.cancelRequest(id); }

    StoryPlayController& play() { return *StoryPlayController::instance(); }

    GameDataRoot root_;
    MainFrame frame_{1920, 1080};
    std::unique_ptr<SubFrameStory> story_;
};

// Request bits as the update consumes them.
constexpr std::uint32_t requestBits(std::uint8_t id)
{
    return 1u << id;
}
constexpr std::uint32_t kAllRequests = requestBits(2) | requestBits(3) | requestBits(4) | requestBits(13) |
                                       requestBits(14) | requestBits(15) | requestBits(16);

TEST_F(StoryInput, PointerPrecedenceTable)
{
    struct Case {
        const char* name;
        std::function<void(StoryInput&)> arrange;
        std::uint32_t requests;
        std::uint32_t expected;
    };
    const std::vector<Case> cases = {
        {"all requests: the story menu first", nullptr, kAllRequests, 2},
        {"then save", nullptr, kAllRequests & ~requestBits(2), 32},
        {"load needs a save", nullptr, requestBits(14) | requestBits(15), 128},
        {"then back to title", nullptr, requestBits(16) | requestBits(3), 256},
        {"then the backlog", nullptr, requestBits(3) | requestBits(4), 4},
        {"then the panel", nullptr, requestBits(4), 8},
        {"the overlay's hover opens the panel", [](StoryInput& t) { t.story_->menuStory().hover[1] = true; }, 0, 8},
        {"lock bit 1 blocks the menus", [](StoryInput&) { *app::story::uiLockWord() = 1; },
         requestBits(2) | requestBits(3), 4},
        {"lock bit 2 blocks the backlog", [](StoryInput&) { *app::story::uiLockWord() = 2; },
         requestBits(3) | requestBits(4), 8},
        {"lock bit 4 blocks the panel", [](StoryInput&) { *app::story::uiLockWord() = 4; }, requestBits(4), 0},
        {"a modal menu blocks everything", [](StoryInput&) { menu::MenuApi::openYesNoDialog("string_exit_warn"); },
         kAllRequests, 0},
        {"the input block leaves the panel under a lock word",
         [](StoryInput&) { app::story::rootvalues::inputBlock() = 1; },
         requestBits(2) | requestBits(3) | requestBits(4), 8},
        {"without a lock word the input block takes the panel too",
         [](StoryInput&) {
             app::story::rootvalues::inputBlock() = 1;
             app::story::deleteUiLockWord();
         },
         requestBits(4), 0},
        {"the main menu open answers 2", [](StoryInput& t) { t.story_->menuStoryMain().setOpen(true); }, 0, 2},
        {"no scenario answers 0", [](StoryInput&) { Kag::setRunningScenario(nullptr); }, kAllRequests, 0},
        // Drags on a 1920 x 1080 screen: side strips 320 px, bottom strip 54 px,
        // lengths 256 px.
        {"a left swipe in the right strip", [](StoryInput& t) { t.drag(1800, 500, 1500, 500); }, 0, 2},
        {"a left swipe in the right strip, too short", [](StoryInput& t) { t.drag(1800, 500, 1560, 500); }, 0, 0},
        {"a left swipe near the bottom", [](StoryInput& t) { t.drag(1800, 1030, 1500, 1030); }, 0, 0},
        {"a left swipe from the middle", [](StoryInput& t) { t.drag(1200, 500, 900, 500); }, 0, 0},
        {"a right swipe in the left strip", [](StoryInput& t) { t.drag(100, 500, 400, 500); }, 0, 4},
        {"an upward swipe", [](StoryInput& t) { t.drag(960, 900, 960, 850); }, 0, 16},
        {"a swipe loses to a request", [](StoryInput& t) { t.drag(100, 500, 400, 500); },
         requestBits(4) | requestBits(16), 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        story_ = std::make_unique<SubFrameStory>();
        menu::MenuApi::initialize();
        app::story::rootvalues::inputBlock() = 0;
        app::story::createUiLockWord();
        *app::story::uiLockWord() = 0;
        setScenario();
        if (c.arrange) {
            c.arrange(*this);
        }
        EXPECT_EQ(story_->pointerActions(c.requests), c.expected);
    }
}

TEST_F(StoryInput, LoadNeedsASaveOrAnAutosaveWithAutosaveOn)
{
    dravel::test::FrameSaveDatabase database;
    database.open();
    mirel::app::saveload::SaveloadManager& saves = dravel::test::FrameSaveDatabase::manager();
    gamedata::zym::GameDataRoot product;
    gamedata::zym::GameDataRoot::setInstance(&product);
    setScenario();
    const auto save = [&saves](std::int32_t slot, bool extra) {
        dravel::fw::db::ThumbnailInfo info;
        info.time = 1;
        if (extra) {
            saves.saveGameDataAsyncToExSlot(slot, info, false);
        } else {
            saves.saveGameDataAsync(slot, info, false);
        }
        ASSERT_TRUE(dravel::test::FrameSaveDatabase::settle());
    };
    const auto listSaves = [&saves] {
        saves.deinitGameDataList();
        ASSERT_TRUE(dravel::test::FrameSaveDatabase::settle());
        saves.initGameDataList();
        ASSERT_TRUE(dravel::test::FrameSaveDatabase::settle());
        ASSERT_TRUE(saves.isInitedGameDataList());
    };
    const std::uint32_t loadRequest = requestBits(14);

    EXPECT_EQ(story_->pointerActions(loadRequest), 0u) << "the list is not ready";
    listSaves();
    product.autosave.enableautosaveall = true;
    EXPECT_EQ(story_->pointerActions(loadRequest), 0u) << "nothing saved";

    // A quick save counts only while autosave is on.
    save(1, true);
    listSaves();
    EXPECT_EQ(story_->pointerActions(loadRequest), 64u);
    product.autosave.enableautosaveall = false;
    EXPECT_EQ(story_->pointerActions(loadRequest), 0u);

    // A numbered slot counts either way.
    save(3, false);
    listSaves();
    EXPECT_EQ(story_->pointerActions(loadRequest), 64u);

    database.close();
    gamedata::zym::GameDataRoot::setInstance(nullptr);
}

TEST_F(StoryInput, DragStripsScaleWithContentHeight)
{
    // Half the height halves the strips (160 px) but not the lengths.
    frame_.applyResize(960, 540, 0, 0);
    setScenario();
    drag(900, 200, 600, 200);
    EXPECT_EQ(story_->pointerActions(0), 2u);
    story_ = std::make_unique<SubFrameStory>();
    drag(780, 200, 480, 200);
    EXPECT_EQ(story_->pointerActions(0), 0u) << "outside the scaled strip";
    story_ = std::make_unique<SubFrameStory>();
    drag(900, 200, 700, 200);
    EXPECT_EQ(story_->pointerActions(0), 0u) << "the length is not scaled";
}

TEST_F(StoryInput, KindFourNotRecorded)
{
    press(500, 400, 4);
    EXPECT_FALSE(story_->gesture().touchActive());
    press(500, 400, 0);
    EXPECT_TRUE(story_->gesture().touchActive());
    EXPECT_EQ(story_->gesture().startX, 500);

    // The mid-point of two points; no point at all is ignored.
    story_->gesture().cancel();
    const std::array<std::int32_t, 2> xs = {100, 300};
    const std::array<std::int32_t, 2> ys = {200, 600};
    story_->onTouchBegin(xs.data(), ys.data(), 2, 0);
    EXPECT_EQ(story_->gesture().startX, 200);
    EXPECT_EQ(story_->gesture().startY, 400);
    story_->gesture().cancel();
    EXPECT_TRUE(story_->onTouchBegin(xs.data(), ys.data(), 0, 0));
    EXPECT_FALSE(story_->gesture().touchActive());

    // An open menu takes a kind 4 press as any other (its input timer
    // starts again), and the gesture does not see it.
    story_->menuSave().setOpen(true);
    for (const std::int32_t kind : {4, 0}) {
        story_->menuSave().advanceInputTimer(0.3f);
        press(500, 400, kind);
        EXPECT_FLOAT_EQ(story_->menuSave().inputTimer(), 0.0f) << kind;
    }
    EXPECT_FALSE(story_->gesture().touchActive());
}

TEST_F(StoryInput, PressAndReleaseRouting)
{
    // With the main menu open its open function menu takes the input.
    story_->menuStoryMain().setOpen(true);
    story_->menuTalvek().setOpen(true);
    story_->menuTalvek().guardTime = 0.3f;
    press(10, 10);
    EXPECT_FLOAT_EQ(story_->menuTalvek().guardTime, 0.0f) << "the companion menu's input time starts again";
    release(10, 10, 8);
    EXPECT_FALSE(story_->menuStoryMain().closeRequest) << "the companion menu took the back release";
    story_->menuTalvek().setOpen(false);

    // The flowchart's press only clears its guard time; its quick back
    // release goes to it and asks it to close.
    story_->menuFlowchart().setOpen(true);
    story_->menuFlowchart().guardTime = 1.0f;
    press(10, 10);
    EXPECT_FLOAT_EQ(story_->menuFlowchart().guardTime, 0.0f);
    release(10, 10, 8);
    EXPECT_TRUE(story_->menuFlowchart().closeRequest);
    EXPECT_FALSE(story_->menuStoryMain().closeRequest);
    story_->menuFlowchart().closeRequest = false;
    story_->menuFlowchart().setOpen(false);

    // The main menu alone: its guard time clears and the press is recorded.
    story_->menuStoryMain().guardTime = 1.0f;
    press(10, 10);
    EXPECT_FLOAT_EQ(story_->menuStoryMain().guardTime, 0.0f);
    EXPECT_TRUE(story_->gesture().touchActive());
    release(10, 10);
    EXPECT_FALSE(story_->menuStoryMain().closeRequest);
    EXPECT_TRUE(story_->gesture().tap);
    // A back release soon after its press asks the main menu to close.
    press(10, 10);
    release(10, 10, 8);
    EXPECT_TRUE(story_->menuStoryMain().closeRequest);
    story_->menuStoryMain().closeRequest = false;
    story_->menuStoryMain().setOpen(false);

    // The history: the press starts its guard again, the quick back release
    // goes to it and closes it.
    story_->gesture().clearFlags();
    story_->menuHistory().open();
    story_->menuHistory().advanceInputTimer(1.0f);
    press(10, 10);
    EXPECT_FLOAT_EQ(story_->menuHistory().inputTimer(), 0.0f);
    release(10, 10, 8);
    EXPECT_TRUE(story_->menuHistory().closeRequest);
    EXPECT_FALSE(requestPosted(2)) << "the backlog takes the back input";
    story_->menuHistory().close(false);

    // A back input in play asks for the story menu, or closes the entered panel.
    release(10, 10, 8);
    EXPECT_TRUE(requestPosted(2));
    story_->menuControl().enter();
    release(10, 10, 8);
    EXPECT_TRUE(requestPosted(5));
    EXPECT_FALSE(requestPosted(2));
}

TEST_F(StoryInput, TouchCancelAndMoveFollowTheOpenMenus)
{
    press(100, 100);
    story_->menuHistory().open();
    story_->onTouchCancel(nullptr, nullptr, 1);
    EXPECT_TRUE(story_->gesture().touchActive()) << "the backlog keeps the press";
    story_->menuHistory().close(false);
    story_->onTouchCancel(nullptr, nullptr, 1);
    EXPECT_FALSE(story_->gesture().touchActive());

    press(100, 100);
    story_->menuStoryMain().setOpen(true);
    story_->menuFlowchart().setOpen(true);
    move(400, 100);
    EXPECT_FALSE(story_->gesture().movedRight) << "the flowchart keeps the moves";
    story_->menuFlowchart().setOpen(false);
    move(400, 100);
    EXPECT_TRUE(story_->gesture().movedRight);
}

TEST_F(StoryInput, WheelCooldownHalfSecond)
{
    EXPECT_TRUE(story_->onWheel(-1.0f));
    EXPECT_EQ(story_->wheelDelta(), -1);
    story_->onWheel(1.0f);
    EXPECT_EQ(story_->wheelDelta(), -1) << "a second step in the same frame";
    story_->onUpdate(0.3f);
    EXPECT_EQ(story_->wheelDelta(), 0);
    story_->onWheel(1.0f);
    EXPECT_EQ(story_->wheelDelta(), 0) << "0.3 s after the first step";
    story_->onUpdate(0.25f);
    story_->onWheel(2.0f);
    EXPECT_EQ(story_->wheelDelta(), 2);

    // The flowchart takes every step (each holds its pointer anew) and
    // leaves the cooldown alone.
    story_->menuFlowchart().setOpen(true);
    for (const float delta : {-3.0f, 4.0f}) {
        story_->menuFlowchart().update(0.016f);
        ASSERT_GT(story_->menuFlowchart().frameCount(), 0);
        story_->onWheel(delta);
        EXPECT_EQ(story_->menuFlowchart().frameCount(), 0) << delta;
    }
    EXPECT_EQ(story_->wheelDelta(), 2);
}

TEST_F(StoryInput, WheelPostsAdvanceAndBacklogUnlessSelectShown)
{
    app::story::createUiLockWord();
    struct Case {
        float delta;
        std::int32_t lock;
        std::uint8_t posted;
    };
    // Up opens the backlog unless a yes/no select shows; down advances
    // unless any select shows.
    for (const Case& c : {Case{1.0f, 0, 3}, Case{1.0f, 16, 3}, Case{1.0f, 8, 0}, Case{-1.0f, 0, 1}, Case{-1.0f, 8, 1},
                          Case{-1.0f, 16, 0}}) {
        SCOPED_TRACE(testing::Message() << c.delta << " lock " << c.lock);
        story_ = std::make_unique<SubFrameStory>();
        *app::story::uiLockWord() = c.lock;
        story_->onWheel(c.delta);
        story_->readKeyActions();
        EXPECT_EQ(requestPosted(3), c.posted == 3);
        EXPECT_EQ(requestPosted(1), c.posted == 1);
    }
}

TEST_F(StoryInput, DragHoldStartsAndEndsFast)
{
    setScenario();
    markRead();
    // A drag right from the centre by the fast length starts the hold.
    drag(960, 500, 1260, 500);
    EXPECT_EQ(story_->readKeyActions(), 0x8u);
    EXPECT_TRUE(story_->dragFastHold());
    EXPECT_EQ(story_->dispatchActions(0x8), 0);
    EXPECT_EQ(play().mode(), StoryPlayController::FAST);

    // Held out sideways it stays, without a bit, on frames with and without moves.
    story_->gesture().clearFlags();
    move(1280, 500);
    EXPECT_EQ(story_->readKeyActions(), 0u);
    story_->gesture().clearFlags();
    EXPECT_EQ(story_->readKeyActions(), 0u);
    EXPECT_TRUE(story_->dragFastHold());

    // Back within the fast length it ends with 0x4000, which only ends fast mode.
    story_->gesture().clearFlags();
    move(1100, 500);
    const std::uint32_t bits = story_->readKeyActions();
    EXPECT_EQ(bits, 0x4000u);
    EXPECT_FALSE(story_->dragFastHold());
    EXPECT_EQ(story_->dispatchActions(bits | 0x200), 0);
    EXPECT_EQ(play().mode(), StoryPlayController::NORMAL) << "0x4000 does nothing else";

    // Lifting the finger ends a hold too.
    drag(960, 500, 1260, 500);
    EXPECT_EQ(story_->readKeyActions(), 0x8u);
    release(1260, 500);
    EXPECT_EQ(story_->readKeyActions(), 0x4000u);
}

TEST_F(StoryInput, DragHoldRewindAndItsLimits)
{
    setScenario();
    drag(960, 500, 660, 500);
    EXPECT_EQ(story_->readKeyActions(), 0x10u);
    EXPECT_EQ(story_->dispatchActions(0x10), 0);
    EXPECT_EQ(play().mode(), StoryPlayController::REWIND);
    EXPECT_TRUE(Kag::reverseMode());
    EXPECT_EQ(app::story::rootvalues::skipping(), 1);

    // A fast drag seen during the rewind hold ends it.
    story_->gesture().clearFlags();
    move(1300, 500);
    const std::uint32_t bits = story_->readKeyActions();
    EXPECT_EQ(bits, 0x8000u);
    story_->dispatchActions(bits);
    EXPECT_EQ(play().mode(), StoryPlayController::NORMAL);
    EXPECT_FALSE(Kag::reverseMode());

    // Outside the centre strip, under a select, or too short: no hold.
    const std::vector<std::function<void()>> refusals = {
        [this] { drag(300, 500, 700, 500); },
        [this] {
            app::story::createUiLockWord();
            *app::story::uiLockWord() = 16;
            drag(960, 500, 1300, 500);
        },
        [this] { drag(960, 500, 1200, 500); },
    };
    for (std::size_t i = 0; i < refusals.size(); ++i) {
        SCOPED_TRACE(i);
        story_ = std::make_unique<SubFrameStory>();
        refusals[i]();
        EXPECT_EQ(story_->readKeyActions(), 0u);
        EXPECT_FALSE(story_->dragFastHold());
    }
}

TEST_F(StoryInput, PageForwardSkipsUnreadTextAtSpeed)
{
    setScenario();
    struct Case {
        const char* name;
        bool read;
        bool autoTextSkip;
        std::int32_t result;
        bool nextPageRequested;
        bool pageSkip;
    };
    for (const Case& c :
         {Case{"read", true, false, 0, true, false}, Case{"unread, autotextskip off", false, false, 3, false, true},
          Case{"unread, autotextskip on", false, true, 0, false, false}}) {
        SCOPED_TRACE(c.name);
        root_.reset();
        if (c.read) {
            markRead();
        }
        root_.config.autotextskip = c.autoTextSkip;
        Kag::clearJumpRequest();
        Kag::setSkipRequest(0);
        app::story::rootvalues::skipping() = 0;
        EXPECT_EQ(story_->dispatchActions(0x2), c.result);
        EXPECT_EQ(Kag::jumpRequest() != nullptr, c.nextPageRequested);
        EXPECT_EQ(Kag::skipRequest() != 0, c.pageSkip);
        EXPECT_EQ(app::story::rootvalues::skipping(), 1);
    }
    // Back one page asks for the previous page.
    Kag::clearJumpRequest();
    EXPECT_EQ(story_->dispatchActions(0x4), 0);
    EXPECT_NE(Kag::jumpRequest(), nullptr);
}

TEST_F(StoryInput, FastHoldOnUnreadTextStartsNothing)
{
    setScenario();
    root_.config.autotextskip = false;
    EXPECT_EQ(story_->dispatchActions(0x8), 0);
    EXPECT_EQ(play().mode(), StoryPlayController::NORMAL);
    // With "autotextskip" on unread text plays fast too.
    root_.config.autotextskip = true;
    story_->dispatchActions(0x8);
    EXPECT_EQ(play().mode(), StoryPlayController::FAST);
    EXPECT_TRUE(Kag::runningScenario()->skipMode());
    story_->dispatchActions(0x4000);
    EXPECT_EQ(play().mode(), StoryPlayController::NORMAL);
    EXPECT_FALSE(Kag::runningScenario()->skipMode());

    root_.config.autotextskip = false;
    markRead();
    story_->dispatchActions(0x8);
    EXPECT_EQ(play().mode(), StoryPlayController::FAST);
}

TEST_F(StoryInput, AutoPlayToggleAndSpeedShortcuts)
{
    setScenario();
    // The toggle: off -> index 0 -> 1 -> 2 -> off.
    const std::array<std::pair<std::int32_t, std::int32_t>, 4> toggles = {{{StoryPlayController::AUTO, 0},
                                                                           {StoryPlayController::AUTO, 1},
                                                                           {StoryPlayController::AUTO, 2},
                                                                           {StoryPlayController::NORMAL, 2}}};
    for (const auto& expected : toggles) {
        story_->dispatchActions(0x200);
        EXPECT_EQ(play().mode(), expected.first);
        EXPECT_EQ(play().speedIndex(), expected.second);
    }
    EXPECT_FALSE(Kag::autoPlay());

    // A shortcut starts its speed, switches from another, and stops its own.
    story_->dispatchActions(0x80);
    EXPECT_EQ(play().mode(), StoryPlayController::AUTO);
    EXPECT_EQ(play().speedIndex(), 1);
    story_->dispatchActions(0x100);
    EXPECT_EQ(play().speedIndex(), 2);
    story_->dispatchActions(0x100);
    EXPECT_EQ(play().mode(), StoryPlayController::NORMAL);

    // 0x20 stops auto play.
    story_->dispatchActions(0x40);
    story_->dispatchActions(0x20);
    EXPECT_EQ(play().mode(), StoryPlayController::NORMAL);
    EXPECT_FALSE(Kag::autoPlay());
}

TEST_F(StoryInput, SpeedShortcutKeysAndAlternatives)
{
    auto* input = dravel::fw::input::Input::createInstance();
    ASSERT_TRUE(input->initialize());
    struct Case {
        std::uint8_t code;
        std::uint32_t bits;
    };
    for (const Case& c : {Case{22, 0x20}, Case{23, 0x40}, Case{24, 0x80}, Case{25, 0x100}, Case{59, 0x40},
                          Case{61, 0x100}, Case{26, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.code));
        input->keyboard().queueKey(c.code, true);
        input->update(kInputFrame);
        EXPECT_EQ(story_->readKeyActions(), c.bits);
        input->keyboard().queueKey(c.code, false);
        input->update(kInputFrame);
        input->endFrame();
    }
    // Not while a select shows.
    app::story::createUiLockWord();
    *app::story::uiLockWord() = 16;
    input->keyboard().queueKey(23, true);
    input->update(kInputFrame);
    EXPECT_EQ(story_->readKeyActions(), 0u);
}

// The in-game key map over the engine input: "." is action 11 (forward,
// fast when held), "a" action 9 (auto play).
class StoryKeys : public StoryInput {
public:
    void SetUp() override
    {
        StoryInput::SetUp();
        input_ = dravel::fw::input::Input::createInstance();
        ASSERT_TRUE(input_->initialize());
        // Start-up makes the game action table and enters story play.
        input::GameKeyMap::instance()->registerPadLayouts();
        setScenario();
        story_->setStoryState(3);
        root_.config.autotextskip = false;
    }
    // One engine input frame with `code` going down or up, then `seconds`
    // more of holding.
    void key(std::uint8_t code, bool down, float seconds = kInputFrame)
    {
        input_->endFrame();
        input_->keyboard().queueKey(code, down);
        input_->update(seconds);
    }
    static constexpr std::uint8_t kPeriod = 71;
    static constexpr std::uint8_t kA = 32;
    dravel::fw::input::Input* input_ = nullptr;
};

TEST_F(StoryKeys, ReleaseOnUnreadTextPlaysThePageAtSpeed)
{
    key(kPeriod, true);
    EXPECT_EQ(story_->onUpdate(kInputFrame), 0);
    EXPECT_EQ(story_->storyState(), 3) << "the press alone does nothing";
    key(kPeriod, false);
    story_->onUpdate(kInputFrame);
    EXPECT_EQ(story_->storyState(), 16);
    EXPECT_EQ(Kag::skipRequest(), 1) << "the request goes to the scenario, whose waits serve it";

    // The page wait moves the request on (1 -> 2): the skip runs on.
    Kag::setSkipRequest(2);
    story_->onUpdate(kInputFrame);
    EXPECT_EQ(story_->storyState(), 16);
    // The next page's text clears it: play goes on.
    Kag::setSkipRequest(0);
    story_->onUpdate(kInputFrame);
    EXPECT_EQ(story_->storyState(), 3);
}

TEST_F(StoryKeys, HoldOnUnreadTextStartsNothing)
{
    key(kPeriod, true);
    key(kPeriod, true, 0.6f);
    story_->onUpdate(kInputFrame);
    EXPECT_TRUE(story_->keyFastHold());
    EXPECT_EQ(play().mode(), StoryPlayController::NORMAL);
    // The release ends the hold and is no page step.
    key(kPeriod, false);
    story_->onUpdate(kInputFrame);
    EXPECT_FALSE(story_->keyFastHold());
    EXPECT_EQ(story_->storyState(), 3);
    EXPECT_EQ(Kag::skipRequest(), 0);

    // On read text the same hold plays fast until the release.
    markRead();
    key(kPeriod, true);
    key(kPeriod, true, 0.6f);
    story_->onUpdate(kInputFrame);
    EXPECT_EQ(play().mode(), StoryPlayController::FAST);
    key(kPeriod, false);
    story_->onUpdate(kInputFrame);
    EXPECT_EQ(play().mode(), StoryPlayController::NORMAL);
}

// Text read to the end of a called file counts as read on the next visit:
// a tap of Ctrl or "." asks for the next page, and Ctrl held plays fast.
TEST_F(StoryKeys, CtrlSkipsReadText)
{
    constexpr std::uint8_t kCtrl = 5;
    // The first visit: the file returns to its caller from its one page.
    Kag::pushReturnPoint({nullptr, "caller.ks", 0});
    ASSERT_EQ(Kag::onScenarioEnd(), 2);
    for (const std::uint8_t code : {kCtrl, kPeriod}) {
        SCOPED_TRACE(static_cast<int>(code));
        setScenario();
        Kag::clearJumpRequest();
        key(code, true);
        story_->onUpdate(kInputFrame);
        key(code, false);
        story_->onUpdate(kInputFrame);
        EXPECT_NE(std::dynamic_pointer_cast<krkrz::ToNextPageRequest>(Kag::jumpRequest()), nullptr);
        EXPECT_EQ(story_->storyState(), 3);
    }
    key(kCtrl, true);
    key(kCtrl, true, 0.6f);
    story_->onUpdate(kInputFrame);
    EXPECT_EQ(play().mode(), StoryPlayController::FAST);
    EXPECT_TRUE(Kag::runningScenario()->skipMode());
    key(kCtrl, false);
    story_->onUpdate(kInputFrame);
    EXPECT_EQ(play().mode(), StoryPlayController::NORMAL);
}

TEST_F(StoryKeys, AutoKeyCyclesThreeSpeeds)
{
    const std::array<std::int32_t, 4> modes = {StoryPlayController::AUTO, StoryPlayController::AUTO,
                                               StoryPlayController::AUTO, StoryPlayController::NORMAL};
    for (std::size_t press = 0; press < modes.size(); ++press) {
        SCOPED_TRACE(press);
        key(kA, true);
        story_->onUpdate(kInputFrame);
        key(kA, false);
        story_->onUpdate(kInputFrame);
        EXPECT_EQ(play().mode(), modes[press]);
        if (modes[press] == StoryPlayController::AUTO) {
            EXPECT_EQ(play().speedIndex(), static_cast<std::int32_t>(press));
        }
    }
    // Under a modal dialog the key is not read.
    menu::MenuApi::openYesNoDialog("string_exit_warn");
    key(kA, true);
    story_->onUpdate(kInputFrame);
    EXPECT_EQ(play().mode(), StoryPlayController::NORMAL);
}

// Until the system menus plug in, the stand-in menus the story shows close
// on every cancel key and on a back release, and play goes on.
TEST_F(StoryKeys, StandInMenusCloseOnCancelKeysAndBackRelease)
{
    struct Menu {
        const char* name;
        std::function<void(StoryKeys&)> open;
        std::int32_t state;
    };
    const Menu menus[] = {
        {"story menu",
         [](StoryKeys& t) {
             t.story_->setStoryState(4);
             t.story_->setMenuStep(0);
             t.story_->menuStoryMain().setOpen(true);
         },
         4},
        {"backlog",
         [](StoryKeys& t) {
             t.frame_.postRequest(3);
             t.story_->onUpdate(kInputFrame);
         },
         6},
        {"scene-control panel",
         [](StoryKeys& t) {
             t.story_->setStoryState(7);
             t.story_->menuControl().enter();
         },
         7},
    };
    struct Closing {
        const char* name;
        std::function<void(StoryKeys&)> close;
    };
    const auto cancelKey = [](std::uint8_t code) {
        return [code](StoryKeys& t) {
            t.key(code, true);
            t.story_->onUpdate(kInputFrame);
            t.key(code, false);
        };
    };
    const Closing closings[] = {
        {"Escape", cancelKey(9)},
        {"X", cancelKey(55)},
        {"BackSpace", cancelKey(1)},
        {"back release", [](StoryKeys& t) { t.release(10, 10, 8); }},
    };
    for (const Menu& menu : menus) {
        for (const Closing& closing : closings) {
            SCOPED_TRACE(testing::Message() << menu.name << ", " << closing.name);
            story_->setStoryState(3);
            menu.open(*this);
            ASSERT_EQ(story_->storyState(), menu.state);
            closing.close(*this);
            for (int update = 0; update < 120 && story_->storyState() != 3; ++update) {
                story_->onUpdate(kInputFrame);
            }
            EXPECT_EQ(story_->storyState(), 3) << "play goes on";
            EXPECT_FALSE(story_->menuStoryMain().isOpen());
            EXPECT_FALSE(story_->menuHistory().isOpen());
        }
    }
}

TEST_F(StoryInput, HideWindowActionStopsAutoFirst)
{
    setScenario();
    story_->dispatchActions(0x40);
    EXPECT_EQ(story_->dispatchActions(0x1000), 0) << "the first press only stops auto play";
    EXPECT_EQ(play().mode(), StoryPlayController::NORMAL);
    EXPECT_EQ(app::story::rootvalues::messageWindowVisible(), 1);
    EXPECT_EQ(story_->dispatchActions(0x1000), 2);
    EXPECT_EQ(app::story::rootvalues::messageWindowVisible(), 0);
}

TEST_F(StoryInput, ScenarioPositionLine)
{
    auto* input = dravel::fw::input::Input::createInstance();
    ASSERT_TRUE(input->initialize());
    const auto toggle = [input] {
        input->keyboard().queueKey(83, true);
        input->update(kInputFrame);
    };
    const auto untoggle = [input] {
        input->keyboard().queueKey(83, false);
        input->update(kInputFrame);
        input->endFrame();
    };
    // Without the debug switch the key does nothing.
    toggle();
    story_->onUpdate(kInputFrame);
    untoggle();
    EXPECT_FALSE(story_->scenarioNameVisible());

    story_->setShowScenarioName(true);
    setScenario();
    toggle();
    story_->onUpdate(kInputFrame);
    untoggle();
    EXPECT_TRUE(story_->scenarioNameVisible());
    toggle();
    story_->onUpdate(kInputFrame);
    EXPECT_FALSE(story_->scenarioNameVisible());
}

TEST_F(StoryInput, GuiEventsMatchTheEmbeddedMenus)
{
    dravel::test::CapturingSink sink;
    tvn::gui::GuiMenu config{orlet::OlQID("f_config")};
    tvn::gui::GuiMenu flowchart{orlet::OlQID("f_flowchart")};
    tvn::gui::GuiMenu stray{orlet::OlQID("nowhere")};

    root_.config.language = 2;
    story_->menuStoryMain().setOpen(true);
    story_->menuStoryMain().setInputEnabled(false);
    story_->onOpenMenu(&config, 0);
    EXPECT_EQ(story_->menuConfig().layout(), &config);
    story_->onOpenedMenu(&config);
    EXPECT_FALSE(story_->menuStoryMain().isOpen()) << "the configuration closes the main menu";
    EXPECT_TRUE(story_->menuStoryMain().isInputEnabled());
    story_->onClosedMenu(&config, 0);
    EXPECT_EQ(story_->menuConfig().layout(), nullptr);
    EXPECT_TRUE(sink.contains("onOpenMenu : f_config"));
    EXPECT_TRUE(sink.contains("onClosedMenu : f_config"));

    story_->menuFlowchart().guardTime = 0.3f;
    story_->onOpenMenu(&flowchart, 0);
    EXPECT_EQ(story_->menuFlowchart().guardTime, 0.0f) << "the chart opens with its input at rest";

    story_->onLoadedMenu(&stray);
    EXPECT_TRUE(sink.contains("onLoadedMenu : nowhere"));
}

TEST_F(StoryInput, ConfigOpenRemembersLanguageAndLine)
{
    tvn::gui::GuiMenu config{orlet::OlQID("f_config")};
    root_.config.language = 3;
    story_->setReloadLine(7);
    story_->onOpenMenu(&config, 0);
    EXPECT_EQ(story_->languageAtConfigOpen(), 3);
    EXPECT_EQ(story_->reloadLine(), -1) << "no scenario, no line";

    // Other layouts leave them alone.
    tvn::gui::GuiMenu save{orlet::OlQID("f_savegame")};
    root_.config.language = 1;
    story_->onOpenMenu(&save, 0);
    EXPECT_EQ(story_->languageAtConfigOpen(), 3);
    EXPECT_EQ(story_->menuSave().layout(), &save);
}

TEST_F(StoryInput, DownloadDialogs)
{
    loader::DownloadProgress progress;
    int retry = 0;
    story_->onDownloadStart(true, &progress);
    EXPECT_EQ(story_->downloadObjectId(), 0) << "a background batch shows nothing";

    story_->onDownloadStart(false, &progress);
    const std::int32_t progressId = story_->downloadObjectId();
    const menu::MenuObject* shown = menu::MenuApi::findObject(progressId);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->kind(), menu::MenuObject::kDownload2);
    EXPECT_EQ(shown->download, &progress);
    EXPECT_TRUE(shown->isShown());

    story_->onDownloadError(false, 42, &retry);
    EXPECT_TRUE(menu::MenuApi::findObject(progressId)->closeRequested());
    const menu::MenuObject* dialog = menu::MenuApi::findObject(story_->downloadObjectId());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->kind(), menu::MenuObject::kDialog);
    EXPECT_EQ(dialog->dialogType, menu::MenuObject::kDialogRetry);
    EXPECT_EQ(dialog->errorCode, 42);
    EXPECT_EQ(dialog->resultFlag, &retry);

    const std::int32_t dialogId = story_->downloadObjectId();
    story_->onDownloadFinish(true, &progress);
    EXPECT_FALSE(menu::MenuApi::findObject(dialogId)->closeRequested()) << "quiet reports are ignored";
    story_->onDownloadFinish(false, &progress);
    EXPECT_TRUE(menu::MenuApi::findObject(dialogId)->closeRequested());
    EXPECT_EQ(story_->downloadObjectId(), 0);
}

} // namespace
} // namespace mirel::app::frame::story
