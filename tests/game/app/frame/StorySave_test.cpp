// The story's saves, loads and autosaves: the quick save's refusals, the
// slot save with its overwrite question and notices, the load confirmation
// and its request, the way out to the title, the exit autosave, the dialog
// sequences, and the save manager over a real save database in a temporary
// folder. The frame runs on a game main frame without a GUI manager or view
// service; dialogs are answered through the system menu registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "MenuWindowsProbe.h"
#include "CapturingSink.h"
#include "FrameSaveDatabase.h"
#include "TempDir.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/gamedata/cmn/GameDataAutosave.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/menu/MenuDialogUtil.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "game/app/vfx/VfxManager.h"

namespace mirel::app::frame::story::save_test {
namespace {

namespace Kag = krkrz::Kag;
using Autosave = gamedata::cmn::GameDataAutosave;
using menu::MenuApi;
using mirel::app::saveload::SaveloadManager;

// Passing a fixed step keeps the story's timing independent of how fast the test runs; the real
// waiting in the helpers below is for the database thread.
constexpr float kFrame = 1.0f / 60.0f;
// A declined question returns here when it was asked from the shortcut states 12 and 14. The exit
// autosave also needs at least this far: state 2 gets none.
constexpr std::int32_t kPlay = 3;
// In this state the menu step picks the page. The tests enter at step 1 for the main menu, 5 for
// the save list, 8 for the load list and 10 for the flowchart.
constexpr std::int32_t kStoryMenu = 4;
// The way to the title enters this state while its fade has only begun. A confirmed load enters it
// after the fade has ended.
constexpr std::int32_t kLeaveAfterFade = 18;

// The one open dialog object with `key`; null when none.
const menu::MenuObject* dialogWith(const std::string& key)
{
    // The first match wins, so a test that expects one dialog checks separately that the held
    // windows are empty once it has been answered.
    for (const menu::MenuObject* object : dravel::test::heldWindows()) {
        if (object->kind() == menu::MenuObject::kDialog && object->messageKey == key) {
            return object;
        }
    }
    return nullptr;
}

// Each test puts the story into a state and menu step directly, fills in the choice a menu would
// have made, then counts updates by hand. Much of the state lies outside the story in process-wide
// singletons (the module's requests, the root values, the menu registry, the fade), so SetUp and
// TearDown put it back and tables with several cases reset the parts they touch.
class StorySave : public ::testing::Test {
protected:
    // The data roots and singletons are in place before the story is constructed, which comes
    // last.
    void SetUp() override
    {
        common_.reset();
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        gamedata::zym::GameDataRoot::setInstance(&product_);
        krkrz::StoryFrameState::instance().reset();
        krkrz::GameStatics::instance().reset();
        Kag::moduleState().requests = {};
        // A clock without a first reading, as in a fresh process: the first
        // update then carries out the requests without stepping the bare
        // scenario to its end (which loses the position a save records).
        Kag::moduleState().clock = {};
        vfx::VfxManager::create();
        input::GameKeyMap::create(nullptr);
        StoryPlayController::createInstance();
        story_ = std::make_unique<SubFrameStory>();
    }
    // The reverse of SetUp: the story goes first, then the database closes while the game data
    // roots are still installed.
    void TearDown() override
    {
        story_.reset();
        database_.close();
        Kag::setRunningScenario(nullptr);
        Kag::releaseFlowTracker();
        StoryPlayController::destroyInstance();
        input::GameKeyMap::destroy();
        vfx::VfxManager::destroy();
        // The menu registry and dialog helper outlive the fixture, and a failed assertion can end
        // a test with a dialog still open, so both are set up again for the next test.
        MenuApi::initialize();
        menu::MenuDialogUtil::setInstance(std::make_unique<menu::MenuDialogUtil>());
        Kag::moduleState().requests = {};
        // Both accessors return references to process-wide values. A flag of 0x10 left behind
        // would make the next test's quick save refuse.
        app::story::rootvalues::flagsWord() = 0;
        app::story::rootvalues::quickLoad() = 0;
        krkrz::StoryFrameState::instance().reset();
        krkrz::GameStatics::instance().reset();
        // The roots are members of the fixture, so the installed pointers would dangle once the
        // test object is destroyed.
        gamedata::zym::GameDataRoot::setInstance(nullptr);
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }

    // Updates the save manager until it is idle (and, with `list`, its
    // slot list is in); false after 5 s.
    static bool settle(bool list = false)
    {
        // The steady clock keeps the time limit unaffected by changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (mirel::app::saveload::saveloadBusy() || (list && !mirel::app::saveload::saveloadListReady())) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            // The saves finish through this update, so waiting without it would run into the
            // deadline. The sleep below leaves the database thread time to work.
            if (SaveloadManager* saves = SaveloadManager::instance()) {
                saves->update();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Starts a save whose timestamp the test chooses, so the age of saves doesn't depend on the
    // real clock. Negative slots stand for the extra slots: -1 becomes extra slot 0, the autosave,
    // and -2 becomes -1 - (-2) = 1, the quick save. The save is asynchronous, so callers settle
    // before they look at the result or change the game context.
    static void saveWithTime(std::int32_t slot, std::uint64_t time)
    {
        dravel::fw::db::ThumbnailInfo info;
        info.time = static_cast<std::int64_t>(time);
        if (slot < 0) {
            SaveloadManager::instance()->saveGameDataAsyncToExSlot(-1 - slot, info, false);
        } else {
            SaveloadManager::instance()->saveGameDataAsync(slot, info, false);
        }
    }

    // Gives the numbered slots in the list's own order. The extra slots don't appear: after saves
    // to 0, 3 and the autosave the result is 0 and 3.
    static std::vector<std::int32_t> savedSlots()
    {
        std::vector<std::int32_t> slots;
        for (const auto& entry : SaveloadManager::instance()->gameDataList()) {
            slots.push_back(entry.first);
        }
        return slots;
    }
    // The system saves sent since the last look, with their flush.
    static std::int64_t systemSaves()
    {
        // Taking the requests also empties the record, so a second call without new saves gives 0.
        // Tests take once beforehand to drop what earlier steps sent.
        const std::vector<std::string> requests = dravel::test::FrameSaveDatabase::takeRequests();
        // Compares the counts alone: as many flushes as system saves, in whatever order. The two
        // request names are matched exactly, one with parentheses and one without.
        EXPECT_EQ(std::count(requests.begin(), requests.end(), "flushSaveDataRequest()"),
                  std::count(requests.begin(), requests.end(), "saveSystemSaveDataRequest"));
        return std::count(requests.begin(), requests.end(), "saveSystemSaveDataRequest");
    }

    // Runs updates until `done` holds; false after `limit` updates or 5 s
    // (the save database works on its own thread).
    template <typename Done>
    bool updateUntil(Done done, int limit = 5000)
    {
        // The update limit states how quickly a step must come, while the time limit stops a test
        // whose save never finishes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int i = 0; i < limit && std::chrono::steady_clock::now() < deadline; ++i) {
            // Checked before the update, so a condition that already holds costs no update and
            // leaves the story where it is.
            if (done()) {
                return true;
            }
            story_->onUpdate(kFrame);
            if (SaveloadManager* saves = SaveloadManager::instance()) {
                saves->update();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // The last update may have been the one that met the condition, so a limit of 5 allows
        // five updates and a sixth check.
        return done();
    }

    // The two settings are separate: the master switch, and the one occasion on which an autosave
    // is made. The tests leave the switch on and vary the occasion, so a missing autosave is down
    // to the timing or the other conditions of the case.
    void setAutosave(bool on, std::int32_t timing)
    {
        product_.autosave.enableautosaveall = on;
        product_.autosave.autosave = timing;
    }
    // Gives the module a position to save. The tracker must exist before it is told the scenario,
    // and both are given the same file name.
    void setScenario()
    {
        Kag::createFlowTracker();
        Kag::flowTracker()->setScenario("play.ks");
        Kag::setRunningScenario(std::make_shared<krkrz::KagScenario>("play.ks", 0, nullptr));
    }
    // Ten seconds is well past the longest fade checked here, 1 s, so one call ends it.
    static void finishFade() { vfx::VfxManager::instance()->advanceFade(10.0f); }

    gamedata::cmn::GameDataRoot common_;
    gamedata::zym::GameDataRoot product_;
    // The story is constructed without being handed this frame, yet its input lock and load
    // blanking are what the tests read to see the story's effect.
    MainFrame frame_{1920, 1080};
    // Constructed for every test but opened only by those that need saves to reach a database.
    dravel::test::FrameSaveDatabase database_;
    dravel::test::CapturingSink sink_;
    std::unique_ptr<SubFrameStory> story_;
};

TEST_F(StorySave, QuickSaveSamePageRefused)
{
    setScenario();
    const Kag::SavePosition here = Kag::getSavePosition();
    ASSERT_FALSE(here.file.empty());
    krkrz::KagRequests& requests = Kag::moduleState().requests;
    krkrz::GameStatics& statics = krkrz::GameStatics::instance();
    struct Case {
        const char* what;
        std::int32_t lastPage;
        std::uint32_t flags;
        bool pending;
        bool saves;
    };
    // The last two rows also use another page, so the flags word or the pending request alone must
    // be what refuses. The other page is here.page + 1, a recorded page ahead of the current one,
    // which shows that the pages are compared for being different and not for progress.
    const Case cases[] = {
        {"same file and page", here.page, 0, false, false},
        {"another page", here.page + 1, 0, false, true},
        {"flags word set", here.page + 1, 0x10, false, false},
        {"one already pending", here.page + 1, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        statics.quickSaveFile = here.file;
        statics.quickSavePage = c.lastPage;
        app::story::rootvalues::flagsWord() = c.flags;
        requests.quickSaveRequested = c.pending ? 1 : 0;
        requests.inPlayMarkers = {0, 0};
        EXPECT_EQ(story_->quickSave(), c.saves);
        // A refusal leaves a request that was already pending in place; it must not cancel it.
        EXPECT_EQ(requests.quickSaveRequested != 0, c.saves || c.pending);
        // The two markers go with an accepted save only. They were cleared above, so a refused
        // call has to leave at least one of them at 0.
        EXPECT_EQ(requests.inPlayMarkers[0] != 0 && requests.inPlayMarkers[1] != 0, c.saves);
    }

    // The module records the position with the save, so pressing again on
    // the same page does nothing.
    app::story::rootvalues::flagsWord() = 0;
    requests.quickSaveRequested = 0;
    // The recorded file is still the current one from the loop, so the page is what makes this
    // save acceptable.
    statics.quickSavePage = -1;
    ASSERT_TRUE(story_->quickSave());
    Kag::update(kFrame);
    EXPECT_EQ(requests.quickSaveRequested, 0);
    EXPECT_EQ(statics.quickSavePage, here.page);
    EXPECT_FALSE(story_->quickSave());
    EXPECT_EQ(requests.quickSaveRequested, 0);
}

TEST_F(StorySave, OverwriteSecondButtonBackToList)
{
    setScenario();
    const bool pausedBefore = Kag::moduleState().paused != 0;
    // Places the story on the save list as if slot 3, already in use, had just been picked. The
    // first update takes the choice and moves to step 6; the question opens on the second.
    story_->setStoryState(kStoryMenu);
    story_->setMenuStep(5);
    story_->menuSave().choice = menu::MenuSave::kChoiceExisting;
    story_->menuSave().chosenSlot = 3;
    story_->onUpdate(kFrame);
    EXPECT_EQ(story_->menuStep(), 6);
    EXPECT_NE(Kag::moduleState().paused != 0, pausedBefore) << "the scenario clock pauses while a slot is saved";

    story_->onUpdate(kFrame);
    const menu::MenuObject* question = dialogWith("string_save_overwrit_warn");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->dialogType, menu::MenuObject::kDialogYesNo);
    EXPECT_EQ(story_->selectId(), question->id());
    EXPECT_TRUE(MenuApi::isModalOpen());

    // Unanswered, the question stays.
    story_->onUpdate(kFrame);
    EXPECT_EQ(story_->menuStep(), 6);

    // Answers are button indexes: 0 is the first button, yes, and 1 the second, no.
    MenuApi::answer(story_->selectId(), 1);
    EXPECT_TRUE(updateUntil([&] { return story_->menuStep() == 5; }, 5));
    EXPECT_EQ(Kag::moduleState().requests.slotSaveRequested, 0);
    EXPECT_TRUE(
        dravel::test::FrameSaveDatabase::savedContexts(dravel::test::FrameSaveDatabase::takeRequests()).empty());
    EXPECT_TRUE(dravel::test::heldWindows().empty()) << "the question has closed";
    EXPECT_EQ(story_->selectId(), 0);
    EXPECT_EQ(story_->saveStep(), 0);
    // The choice has to be cleared on the way back, because step 5 acts on it: left in place, the
    // next update would start the same save again.
    EXPECT_EQ(story_->menuSave().choice, menu::MenuSave::kChoiceNone);
    EXPECT_EQ(Kag::moduleState().paused != 0, pausedBefore);
    EXPECT_FALSE(frame_.inputLocked_);
}

TEST_F(StorySave, SlotSaveRunsToItsNoticeWithTheClockPausedThroughout)
{
    database_.open();
    setScenario();
    SaveloadManager::instance()->initGameDataList();
    ASSERT_TRUE(settle(true));
    struct Case {
        std::int32_t mode;
        const char* notice;
    };
    // Both passes use slot 2, so the save made as new data in the first is what the second
    // overwrites.
    for (const Case c : {Case{menu::MenuSave::kChoiceNew, "string_msg_newdata"},
                         Case{menu::MenuSave::kChoiceExisting, "string_msg_overwrite"}}) {
        SCOPED_TRACE(c.notice);
        story_->setStoryState(kStoryMenu);
        story_->setMenuStep(5);
        story_->menuSave().choice = c.mode;
        story_->menuSave().chosenSlot = 2;
        // Drops the requests of the list setup and the previous pass, so the system save counted
        // below belongs to this slot save.
        dravel::test::FrameSaveDatabase::takeRequests();
        story_->onUpdate(kFrame);
        // Only an overwrite asks first. A new save goes on to the busy dialog without an answer.
        if (c.mode == menu::MenuSave::kChoiceExisting) {
            story_->onUpdate(kFrame);
            MenuApi::answer(story_->selectId(), 0);
        }
        ASSERT_TRUE(updateUntil([] { return dialogWith("string_sys_save_busy_string") != nullptr; }))
            << "the busy dialog shows";
        EXPECT_TRUE(frame_.inputLocked_);
        EXPECT_EQ(Kag::moduleState().paused, 1) << "paused while the module serves the save";
        // The list is not open here: the refresh it is asked for (its own
        // steps are the menus tests') is answered by hand.
        menu::MenuSave& list = story_->menuSave();
        ASSERT_TRUE(updateUntil([&] {
            if (list.refreshRequest && list.holdOpen) {
                list.refreshRequest = false;
                list.holdOpen = false;
            }
            return dialogWith(c.notice) != nullptr;
        })) << "save step "
            << story_->saveStep();
        EXPECT_EQ(dialogWith(""), nullptr) << "the busy dialog has closed";
        EXPECT_FALSE(frame_.inputLocked_);
        EXPECT_EQ(systemSaves(), 1);
        EXPECT_TRUE(story_->menuSave().refreshed());

        MenuApi::answer(dialogWith(c.notice)->id(), 0);
        // A finished save goes to step 4, unlike a declined overwrite, which goes back to the list
        // at step 5.
        ASSERT_TRUE(updateUntil([&] { return story_->menuStep() == 4; }, 5));
        EXPECT_TRUE(dravel::test::heldWindows().empty());
        EXPECT_EQ(Kag::moduleState().paused, 0);
        EXPECT_EQ(story_->saveStep(), 0);
    }
}

TEST_F(StorySave, LoadConfirmWritesTheRequestAndRefusesANegativeSlot)
{
    story_->setStoryState(kStoryMenu);
    story_->setMenuStep(8);
    menu::MenuLoadH& load = story_->menuLoad();
    load.pickMade = true;
    // The type is set once here and stays for the later picks. It comes out as load kind 2 at the
    // end, next to slot 7.
    load.chosenSlot = -1;
    load.chosenType = 2;
    story_->onUpdate(kFrame);
    EXPECT_TRUE(sink_.contains("load failed"));
    // The failed pick is used up but the step stays at 8, so the list remains open for another
    // choice and no question appears.
    EXPECT_EQ(story_->menuStep(), 8);
    EXPECT_FALSE(load.pickMade);
    EXPECT_TRUE(dravel::test::heldWindows().empty());

    // Answering no goes back to the list; yes fades out and leaves with the
    // request in the root.
    for (const std::int32_t answer : {1, 0}) {
        SCOPED_TRACE(answer);
        // The previous pass used up the pick, so it is made again. The next update moves from step
        // 8 to 9 and the one after opens the question.
        load.pickMade = true;
        load.chosenSlot = 7;
        story_->onUpdate(kFrame);
        ASSERT_EQ(story_->menuStep(), 9);
        story_->onUpdate(kFrame);
        const menu::MenuObject* question = dialogWith("string_load_data_warn");
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(question->confirmSound == 13);
        MenuApi::answer(question->id(), answer);
        story_->onUpdate(kFrame);
        EXPECT_TRUE(dravel::test::heldWindows().empty());
        // The answer closes the dialog in one update and the list returns in the next. No slot may
        // have been written to the root by then.
        if (answer == 1) {
            story_->onUpdate(kFrame);
            EXPECT_EQ(story_->menuStep(), 8);
            EXPECT_EQ(app::story::rootvalues::loadSlot(), -1);
        }
    }
    EXPECT_TRUE(frame_.inputLocked_);
    EXPECT_TRUE(story_->menuStoryMain().leaving);
    EXPECT_FLOAT_EQ(vfx::VfxManager::instance()->fade().duration, 1.0f);
    story_->onUpdate(kFrame);
    // The fade isn't advanced by hand yet, so the load has to stay at this step; the request is
    // checked after it has ended.
    EXPECT_EQ(story_->loadStep(), 2) << "the load waits for the fade";
    finishFade();
    ASSERT_TRUE(updateUntil([&] { return story_->storyState() == kLeaveAfterFade; }, 5));
    EXPECT_EQ(app::story::rootvalues::loadSlot(), 7);
    EXPECT_EQ(app::story::rootvalues::loadKind(), 2);
    EXPECT_TRUE(frame_.blankForLoad_);
}

TEST_F(StorySave, BackToTitleAutosaveOrQuestion)
{
    struct Case {
        const char* what;
        bool autosave;
        std::int32_t state;
        std::int32_t menuStep;
        // Answer to the question; -1 when none is asked.
        std::int32_t answer;
        std::int32_t nextState;
    };
    // State 12 is the shortcut, entered without a menu page. Declining there returns to play,
    // while declining in the menu keeps the menu state.
    const Case cases[] = {
        {"menu, autosave", true, kStoryMenu, 1, -1, kLeaveAfterFade},
        {"menu, question no", false, kStoryMenu, 1, 1, kStoryMenu},
        {"menu, question yes", false, kStoryMenu, 1, 0, kLeaveAfterFade},
        {"shortcut, autosave", true, 12, 0, -1, kLeaveAfterFade},
        {"shortcut, question no", false, 12, 0, 1, kPlay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        story_ = std::make_unique<SubFrameStory>();
        // A case that leaves has started a fade and locked the input, both outside the story, so a
        // new story alone would not undo them.
        vfx::VfxManager::instance()->resetFade();
        frame_.setInputLocked(false);
        Kag::moduleState().requests = {};
        sink_.clear();
        gamedata::flowdata::autosaveNotice(product_) = 0;
        // Autosaving stays on in both kinds of case. Where a question is expected the timing is
        // set to exit instead of title, so an enabled autosave for another occasion must not
        // replace the question.
        setAutosave(true, c.autosave ? Autosave::AUTO_SAVE_TIMING_TITLE : Autosave::AUTO_SAVE_TIMING_EXIT);
        story_->setStoryState(c.state);
        story_->setMenuStep(c.menuStep);
        story_->menuStoryMain().buttonBits = 256;
        story_->onUpdate(kFrame);
        // With the autosave one update is enough to leave. The question takes three: one to start,
        // one to open the window and one to act on the answer.
        if (c.answer >= 0) {
            EXPECT_FALSE(sink_.contains("autosave triggerd"));
            story_->onUpdate(kFrame);
            const menu::MenuObject* question = dialogWith("string_back_title_warn");
            ASSERT_NE(question, nullptr);
            MenuApi::answer(question->id(), c.answer);
            story_->onUpdate(kFrame);
        } else {
            EXPECT_TRUE(sink_.contains("autosave triggerd [AUTO_SAVE_TIMING_TITLE]"));
            EXPECT_TRUE(dravel::test::heldWindows().empty()) << "no question with the autosave";
            EXPECT_EQ(gamedata::flowdata::autosaveNotice(product_), 1);
            EXPECT_NE(Kag::moduleState().requests.autoSaveRequested, 0);
        }
        EXPECT_EQ(story_->storyState(), c.nextState);
        const bool leaves = c.nextState == kLeaveAfterFade;
        EXPECT_EQ(frame_.inputLocked_, leaves);
        if (leaves) {
            EXPECT_FLOAT_EQ(vfx::VfxManager::instance()->fade().duration, 1.0f);
            EXPECT_FALSE(story_->menuStoryMain().isInputEnabled());
        } else {
            EXPECT_EQ(story_->menuStep(), 0);
            EXPECT_EQ(story_->menuStoryMain().buttonBits, 0u) << "the title button would ask again";
        }
    }
}

TEST_F(StorySave, FlowchartJumpAutosaveThenHalfSecondFade)
{
    struct Case {
        const char* what;
        std::int32_t timing;
        std::uint32_t flags;
        bool saves;
    };
    const Case cases[] = {
        {"jump timing on", Autosave::AUTO_SAVE_TIMING_JUMP, 0, true},
        {"jump timing off", Autosave::AUTO_SAVE_TIMING_TITLE, 0, false},
        {"saving not allowed", Autosave::AUTO_SAVE_TIMING_JUMP, 0x10, false},
    };
    // The flags value 0x10 refuses this autosave just as it refuses the quick save, even with the
    // right timing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        story_ = std::make_unique<SubFrameStory>();
        vfx::VfxManager::instance()->resetFade();
        Kag::moduleState().requests = {};
        sink_.clear();
        setAutosave(true, c.timing);
        app::story::rootvalues::flagsWord() = c.flags;
        story_->setStoryState(kStoryMenu);
        story_->setMenuStep(10);
        story_->menuFlowchart().sceneChosen = true;
        story_->onUpdate(kFrame);
        // The jump goes ahead whether or not an autosave was made; a refused save must not hold it
        // up.
        EXPECT_EQ(story_->menuStep(), 11);
        EXPECT_EQ(sink_.contains("autosave triggerd [flowchart]"), c.saves);
        EXPECT_EQ(Kag::moduleState().requests.autoSaveRequested != 0, c.saves);
        EXPECT_EQ(Kag::moduleState().requests.inPlayMarkers[0] != 0, c.saves);
        ASSERT_TRUE(updateUntil([&] { return story_->menuStep() == 12; }, 3));
        // By step 12 the module has served the request, so the save is taken before the jump
        // replaces the position.
        EXPECT_EQ(Kag::moduleState().requests.autoSaveRequested, 0);
        EXPECT_FLOAT_EQ(vfx::VfxManager::instance()->fade().duration, 0.5f);
    }
}

TEST_F(StorySave, ExitAutosaveNeedsPlayStarted)
{
    database_.open();
    struct Case {
        const char* what;
        bool quit;
        std::int32_t state;
        bool replay;
        std::int32_t timing;
        bool saves;
    };
    // Each row after the first changes one condition of the saving case: the state, the quit, the
    // replay or the timing. Any one of them is enough to prevent the save.
    const Case cases[] = {
        {"quitting in play", true, kPlay, false, Autosave::AUTO_SAVE_TIMING_EXIT, true},
        {"quitting before play", true, 2, false, Autosave::AUTO_SAVE_TIMING_EXIT, false},
        {"leaving without quit", false, kPlay, false, Autosave::AUTO_SAVE_TIMING_EXIT, false},
        {"scene replay", true, kPlay, true, Autosave::AUTO_SAVE_TIMING_EXIT, false},
        {"exit timing off", true, kPlay, false, Autosave::AUTO_SAVE_TIMING_TITLE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        story_ = std::make_unique<SubFrameStory>();
        sink_.clear();
        setAutosave(true, c.timing);
        krkrz::StoryFrameState::instance().sceneReplay = {static_cast<std::uint8_t>(c.replay ? 1 : 0), 0};
        if (c.quit) {
            story_->requestQuit();
        }
        story_->setStoryState(c.state);
        dravel::test::FrameSaveDatabase::takeRequests();
        // The game main frame updates the save manager while the story ends.
        int calls = 0;
        // Ending the story takes repeated calls: 0 means it is still waiting, for instance for the
        // save. The count stops a story that never ends, after 4999 rounds.
        while (story_->onTerminate() == 0) {
            ASSERT_LT(++calls, 5000);
            SaveloadManager::instance()->update();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_EQ(sink_.contains("autosave triggerd [AUTO_SAVE_TIMING_EXIT]"), c.saves);
        EXPECT_EQ(systemSaves(), c.saves ? 1 : 0);
        EXPECT_EQ(Kag::moduleState().requests.autoSaveRequested, 0) << "the module served the request";
        // Puts a play controller in place again before the next case builds its story.
        StoryPlayController::createInstance();
    }
}

TEST_F(StorySave, QuickLoadAsksThenWritesTheQuickSlotRequest)
{
    EXPECT_FALSE(story_->quickLoad()) << "no slot list";
    database_.open();
    SaveloadManager::instance()->initGameDataList();
    ASSERT_TRUE(settle(true));
    EXPECT_FALSE(story_->quickLoad()) << "no quick save";
    // Slot -2 is extra slot 1, the quick save. The list is then read again so that the quick load
    // can find it.
    saveWithTime(-2, 5);
    ASSERT_TRUE(settle());
    SaveloadManager::instance()->initGameDataList();
    ASSERT_TRUE(settle(true));
    // The flag that blocks saving blocks the quick load too, even though a quick save now exists.
    app::story::rootvalues::flagsWord() = 0x10;
    EXPECT_FALSE(story_->quickLoad());
    app::story::rootvalues::flagsWord() = 0;
    ASSERT_TRUE(story_->quickLoad());

    // Fast play pauses while the question shows.
    StoryPlayController* play = StoryPlayController::instance();
    play->setMode(StoryPlayController::FAST);
    for (const std::int32_t answer : {1, 0}) {
        SCOPED_TRACE(answer);
        // Enters the question's state directly in each pass, because the declined one has gone
        // back to play.
        story_->setStoryState(14);
        // The sequence starts, then opens its window.
        story_->onUpdate(kFrame);
        story_->onUpdate(kFrame);
        const menu::MenuObject* question = dialogWith("string_qload_warn");
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(play->mode(), StoryPlayController::PAUSED);
        MenuApi::answer(question->id(), answer);
        story_->onUpdate(kFrame);
        // The earlier mode returns after either answer, so declining lets fast play carry on.
        EXPECT_EQ(play->mode(), StoryPlayController::FAST);
        EXPECT_EQ(story_->dialogId(), 0);
        if (answer == 1) {
            EXPECT_EQ(story_->storyState(), kPlay);
            EXPECT_EQ(app::story::rootvalues::quickLoad(), 0);
        }
    }
    EXPECT_EQ(story_->storyState(), 17);
    EXPECT_TRUE(frame_.inputLocked_);
    EXPECT_EQ(story_->onUpdate(kFrame), 1) << "the request is written and the story leaves";
    // The request names an extra slot as slot -1 with its index as the kind, here 1 for the quick
    // save. A numbered slot comes with kind 2, as in the load confirmation.
    EXPECT_EQ(app::story::rootvalues::loadSlot(), -1);
    EXPECT_EQ(app::story::rootvalues::loadKind(), 1);
}

TEST_F(StorySave, SaveManagerKeepsSavesInTheDatabase)
{
    database_.open();
    SaveloadManager::instance()->initGameDataList();
    ASSERT_TRUE(settle(true));
    EXPECT_EQ(SaveloadManager::instance()->getEmptyContextNum(), 0);
    // A pair of -1 means there is no save at all. Otherwise the first value is the numbered slot,
    // or -1 for an extra slot, whose index is then the second.
    EXPECT_EQ(SaveloadManager::instance()->getLatestSaveData(), (std::pair{-1, -1}));

    common_.context.kagsavedata = R"({"file":"a.ks"})";
    saveWithTime(0, 10);
    ASSERT_TRUE(settle());
    // The context changes between the saves so that each slot holds different text. The save
    // before has settled, so it can't pick up the new value.
    common_.context.kagsavedata = R"({"file":"b.ks"})";
    saveWithTime(3, 30);
    ASSERT_TRUE(settle());
    saveWithTime(-1, 40);
    ASSERT_TRUE(settle());
    SaveloadManager::instance()->initGameDataList();
    ASSERT_TRUE(settle(true));
    EXPECT_EQ(savedSlots(), (std::vector<std::int32_t>{0, 3}));
    // This is the lowest free slot number and not a count: with 0 and 3 taken it is 1, although
    // both 1 and 2 are free.
    EXPECT_EQ(SaveloadManager::instance()->getEmptyContextNum(), 1);
    EXPECT_EQ(SaveloadManager::instance()->getLatestSaveData(), (std::pair{-1, 0})) << "the autosave is the newest";
    EXPECT_TRUE(SaveloadManager::instance()->hasExSlotData(0));
    EXPECT_FALSE(SaveloadManager::instance()->hasExSlotData(1));
    EXPECT_FALSE(SaveloadManager::instance()->hasExSlotData(2));

    // A load puts the slot's game context back.
    common_.context.kagsavedata.clear();
    SaveloadManager::instance()->loadGameDataAsync(0);
    EXPECT_TRUE(mirel::app::saveload::saveloadBusy());
    ASSERT_TRUE(settle());
    EXPECT_EQ(common_.context.kagsavedata, R"({"file":"a.ks"})");
}

// A save rebuilds the list by itself, so a continue after a save in the
// same session finds it; while the list is rebuilt there is no latest save.
TEST_F(StorySave, SaveRebuildsTheSaveList)
{
    database_.open();
    SaveloadManager::instance()->initGameDataList();
    ASSERT_TRUE(settle(true));
    saveWithTime(5, 10);
    ASSERT_TRUE(settle());
    // The list is ready without another request for it, and the new save is already in it.
    ASSERT_TRUE(mirel::app::saveload::saveloadListReady());
    EXPECT_EQ(SaveloadManager::instance()->getLatestSaveData(), (std::pair{5, 2}));
    EXPECT_EQ(savedSlots(), (std::vector<std::int32_t>{5}));

    // The log is cleared so that the message found below comes from asking during this rebuild.
    sink_.clear();
    SaveloadManager::instance()->initGameDataList();
    EXPECT_EQ(SaveloadManager::instance()->getLatestSaveData(), (std::pair{-1, -1}));
    EXPECT_TRUE(sink_.contains("failed to getLatestSaveData(): gamedatalist not be inited"));
    ASSERT_TRUE(settle(true));
    EXPECT_EQ(SaveloadManager::instance()->getLatestSaveData(), (std::pair{5, 2}));
}

// The continue takes the newest save whichever slot holds it; a tie keeps
// a numbered slot over the autosave, and the autosave over the quick save.
TEST_F(StorySave, LatestSaveCountsTheExtraSlots)
{
    database_.open();
    // Uses EXPECT because a fatal ASSERT returns without a value, which a lambda returning a
    // result can't do.
    const auto latestAfter = [](std::int32_t slot, std::uint64_t time) {
        saveWithTime(slot, time);
        EXPECT_TRUE(settle());
        SaveloadManager::instance()->initGameDataList();
        EXPECT_TRUE(settle(true));
        return SaveloadManager::instance()->getLatestSaveData();
    };
    // The steps build on each other, since earlier saves stay in the database. Three saves share
    // time 20 and the preferred kind wins each tie; then the quick save is written again at 30 and
    // beats both others on time alone.
    EXPECT_EQ(latestAfter(-2, 20), (std::pair{-1, 1})) << "only a quick save";
    EXPECT_EQ(latestAfter(-1, 20), (std::pair{-1, 0})) << "an autosave as new as the quick save";
    EXPECT_EQ(latestAfter(4, 20), (std::pair{4, 2})) << "a numbered slot as new as the autosave";
    EXPECT_EQ(latestAfter(-2, 30), (std::pair{-1, 1})) << "a newer quick save";
}

} // namespace
} // namespace mirel::app::frame::story::save_test
