// The game main frame: construction, the timed start-up with its two
// loading threads and the save data steps, the view factory, the content
// fit, the aspect fix and termination.
#include "game/app/frame/MainFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <list>
#include <optional>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include "../../../fw/db/SaveDbFixture.h"
#include "../../../fw/view/ViewTestXml.h"
#include "../loader/LoaderTestData.h"
#include "CapturingSink.h"
#include "TestRootFrame.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "game/app/frame/SceneState.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "dravel/fw/input/Input.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/loader/Loader.h"
#include "game/app/menu/MenuApi.h"
#include "FrameSaveDatabase.h"
#include "game/app/saveload/SaveloadManager.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/view/GameViews.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiSystem.h"

namespace mirel::app::frame {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;
using dravel::fw::db::Database;
using Names = std::vector<std::string>;

// Each wait takes its own deadline from this limit, so a test with several waits may run for
// several times as long before it gives up.
constexpr auto kTimeout = std::chrono::seconds(30);

// Calls a resumable step until it answers non-zero (its answer), or 0 after
// the time-out.
template <class Step>
std::int32_t runUntilDone(Step step)
{
    // The steady clock is used because a change of the system time must neither shorten nor
    // prolong the wait.
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    for (;;) {
        // Any non-zero answer ends the wait, a failure such as -1 as well as the 1 of a finished
        // step. Callers therefore compare with the number they expect instead of testing for
        // non-zero, unless both would do.
        if (const std::int32_t result = step(); result != 0) {
            return result;
        }
        // The clock is read only after a step, so the step runs at least once. A step that blocks
        // is not interrupted; the limit works only between calls.
        if (std::chrono::steady_clock::now() > deadline) {
            return 0;
        }
        // The pause lets the loading threads run instead of having this loop spin on the
        // processor.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The process-wide save database on a fresh folder.
struct SaveData {
    // The folder member is built before this body runs, so its path is ready for setUp. The
    // environment and the pauses are set before create(), so the instance does not exist with
    // other values first.
    SaveData()
    {
        Database::setServerEnvironment("test");
        Database::setCloudPauses(0, 0);
        dravel::test::setUp(*Database::create(), dir.path().string());
    }
    // The database is shut down before it is destroyed, and the folder member goes only after this
    // body, so the database never outlives its folder. Tests declare SaveData before their
    // MainFrame, which makes the frame go first while the database still exists.
    ~SaveData()
    {
        dravel::test::terminate(*Database::getInstance());
        Database::destroy();
    }
    // Requests the thumbnail list afresh and waits for it, then returns the numbers of the used
    // slots as text in list order. Saves in slots 3 and 7 give {"3", "7"}. The request is itself
    // one that SaveRequestLines can record, so call this while nothing is being watched.
    Names slots() const
    {
        Database& db = *Database::getInstance();
        std::int32_t result = 0;
        dravel::test::finishRequest(db, db.loadSaveDataThumbnailListRequest(&result), result);
        Names out;
        for (const auto& entry : db.getSaveDataThumbnailPairList()) {
            // An entry whose time is 0 counts as an empty slot and is left out.
            if (entry.second->time != 0) {
                out.push_back(std::to_string(entry.first));
            }
        }
        return out;
    }

    dravel::test::TempDir dir;
};

// Shared ground for the tests below: game data on disk, a configuration section and a log sink
// that count() searches. The configuration is process-wide, so it is cleared after each test; the
// sink belongs to the fixture, so each test starts with an empty one.
class GameMainFrame : public ::testing::Test {
protected:
    // This name must match the section that configure() writes, or the frame would not find the
    // keys.
    void SetUp() override { DravelConfig::setAppSectionName("zym2"); }
    void TearDown() override
    {
        DravelConfig::unload();
        DravelConfig::setAppSectionName("");
    }
    // Replaces the whole configuration, so keys of an earlier call do not linger. The closing
    // brace is appended directly, so each key needs its own line end: "aspect_fix: 4x3\n" becomes
    // "zym2 {\naspect_fix: 4x3\n}\n". A failed load is reported but returns only from this
    // function; the test itself goes on.
    static void configure(const std::string& keys)
    {
        DravelConfig::unload();
        ASSERT_TRUE(DravelConfig::load("zym2 {\n" + keys + "}\n"));
    }
    // Counts captured messages that contain the text, not its occurrences: a message holding it
    // twice counts once. The match is on any part, so "default view: story" would also count a
    // line for "storymenu".
    std::size_t count(const std::string& needle) const
    {
        const Names texts = sink_.texts();
        return std::count_if(texts.begin(), texts.end(),
                             [&](const std::string& text) { return text.find(needle) != std::string::npos; });
    }

    loader::test::GameData data_;
    // Lowers the threshold to debug level for the life of the fixture, so that messages of that
    // level can be counted too. It is declared before the sink and so outlasts it.
    dravel::test::ScopedLogThreshold debugLog_{orlet::OlLogLevel::Debug};
    dravel::test::CapturingSink sink_;
};

TEST_F(GameMainFrame, ContentFitAppliedAtOnceUntilTheFrameRuns)
{
    // In these rows the height is kept and only the width is cut, with half of the rest as the
    // left edge. Wider than 16:9 is cut to 16:9: 2561x1080 gives 1920, and 641 / 2 rounds down to
    // 320. Narrower than square but wider than 3:4 is cut to 3:4: 1000x1080 gives 1080 * 3 / 4 =
    // 810 and (1000 - 810) / 2 = 95. Square, 4:3 and narrower than 3:4 stay whole.
    const struct {
        std::int32_t w, h;
        ContentRect fit;
    } cases[] = {
        {1920, 1080, {1920, 1080, 0, 0}}, {2560, 1080, {1920, 1080, 320, 0}}, {1080, 1920, {1080, 1920, 0, 0}},
        {1000, 1000, {1000, 1000, 0, 0}}, {2561, 1080, {1920, 1080, 320, 0}}, {1440, 1080, {1440, 1080, 0, 0}},
        {1000, 1080, {810, 1080, 95, 0}}, {800, 1080, {800, 1080, 0, 0}},     {1281, 720, {1280, 720, 0, 0}},
    };
    for (const auto& c : cases) {
        const ContentRect fit = fitContent(c.w, c.h);
        EXPECT_EQ(fit, c.fit) << c.w << "x" << c.h << " gave " << fit.width << " " << fit.height << " " << fit.x;
    }

    MainFrame frame(640, 480);
    EXPECT_EQ(frame.contentRect(), (ContentRect{640, 480, 0, 0}));
    // No update has run yet, so the new area is in force as soon as the call returns. The frame's
    // width() then reports the fitted 1920, not the window's 2560.
    frame.onResize(2560, 1080);
    EXPECT_EQ(frame.contentRect(), (ContentRect{1920, 1080, 320, 0}));
    EXPECT_EQ(frame.width(), 1920);
    EXPECT_FALSE(frame.isResizePending());

    // Once updating, a resize waits for the next update.
    frame.onUpdate(0.016f);
    // The fit is worked out at once and kept as the pending area, while contentRect() still
    // answers with the old one.
    frame.onResize(1080, 1920);
    EXPECT_TRUE(frame.isResizePending());
    EXPECT_EQ(frame.pendingRect(), (ContentRect{1080, 1920, 0, 0}));
    EXPECT_EQ(frame.contentRect(), (ContentRect{1920, 1080, 320, 0}));
    // This update clears the pending flag, but the new area is only checked after one more. A
    // cleared flag therefore must not be read as proof that the area is installed.
    frame.onUpdate(0.016f);
    EXPECT_FALSE(frame.isResizePending());
    // The walk over the (empty) frame chain installs the area on its next step.
    frame.onUpdate(0.016f);
    EXPECT_EQ(frame.contentRect(), (ContentRect{1080, 1920, 0, 0}));
    EXPECT_EQ(frame.height(), 1920);
}

TEST_F(GameMainFrame, AspectFixSelectsTheLayoutMode)
{
    // One frame goes through all the steps because "old" depends on the step before it: it gives 1
    // after 4x3 and 0 after 16x9. The last row shows that a missing key is not the same as "old",
    // since it goes back to 0 although the mode was 1.
    MainFrame frame(1280, 720);
    // "old" keeps whatever mode was set before.
    const struct {
        const char* keys;
        std::int32_t mode;
    } steps[] = {
        {"aspect_fix: 4x3\n", 1}, {"aspect_fix: old\n", 1}, {"aspect_fix: 16x9\n", 0},
        {"aspect_fix: old\n", 0}, {"aspect_fix: 4x3\n", 1}, {"other: 1\n", 0},
    };
    for (const auto& step : steps) {
        configure(step.keys);
        frame.applyAspectFix("/gui/");
        EXPECT_EQ(frame.layoutMode(), step.mode) << step.keys;
    }
}

TEST_F(GameMainFrame, ViewFactoryComparesExactlyAndKeepsTheFirstEntry)
{
    using namespace view;
    // The names are matched as spelled here, "keygude" included: the factory makes a view for it,
    // while "keyguide" is among the refused names below. Correcting either spelling would break
    // the test. Several names may share one class, as the dialogs and selections do.
    const struct {
        const char* name;
        std::type_index type;
    } rows[] = {
        {"story", typeid(StoryView)},
        {"storymenu", typeid(StorymenuView)},
        {"history", typeid(HistoryView)},
        {"play", typeid(PlayView)},
        {"title", typeid(TitleView)},
        {"config", typeid(ConfigView)},
        {"f_config", typeid(ConfigView)},
        {"f_config2", typeid(ConfigView)},
        {"gallery", typeid(GalleryView)},
        {"picture", typeid(PictureView)},
        {"picture_sabun", typeid(PictureView)},
        {"movie", typeid(MovieView)},
        {"music", typeid(MusicView)},
        {"talvek", typeid(TalvekView)},
        {"f_talvek", typeid(TalvekView)},
        {"talvek_info", typeid(TalvekView)},
        {"f_talvek_info", typeid(TalvekView)},
        {"weapon", typeid(WeaponView)},
        {"f_weapon", typeid(WeaponView)},
        {"endinglist", typeid(EndingListView)},
        {"library", typeid(LibraryView)},
        {"loadgame", typeid(LoadView)},
        {"f_loadgame", typeid(LoadView)},
        {"f_loadgame2", typeid(LoadView)},
        {"savegame", typeid(SaveView)},
        {"f_savegame", typeid(SaveView)},
        {"f_savegame2", typeid(SaveView)},
        {"keygude", typeid(KeyGuideView)},
        {"f_keyguide", typeid(KeyGuideView)},
        {"flowchart", typeid(FlowchartView)},
        {"f_flowchart", typeid(FlowchartView)},
        {"dialog_save", typeid(DialogView)},
        {"dialog_load", typeid(DialogView)},
        {"dialog_ok", typeid(DialogView)},
        {"dialog_ok_cancel", typeid(DialogView)},
        {"dialog_yes_no", typeid(DialogView)},
        {"dialog_quickload", typeid(DialogView)},
        {"select_yn", typeid(SelectView)},
        {"select_02", typeid(SelectView)},
        {"select_03", typeid(SelectView)},
        {"select_04", typeid(SelectView)},
        {"select_05", typeid(SelectView)},
        {"special", typeid(SpecialView)},
    };
    MainFrame frame(1280, 720);
    for (const auto& row : rows) {
        const auto made = frame.createView(row.name);
        ASSERT_NE(made, nullptr) << row.name;
        // Taking typeid of a reference to the object yields the class that was really made; typeid
        // of the pointer would give the pointer's type.
        const dravel::fw::view::View& view = *made;
        EXPECT_EQ(std::type_index(typeid(view)), row.type) << row.name;
        // Only "story" itself and names beginning with "select_" accept shortcuts. The first is
        // compared whole, so "storymenu" does not qualify.
        const bool shortcuts =
            std::string_view(row.name) == "story" || std::string_view(row.name).starts_with("select_");
        EXPECT_EQ(static_cast<const ViewBase&>(view).acceptsShortcuts(), shortcuts) << row.name;
        // Creating a view also files it under its name, so the lookup must return the very same
        // object and not a second one.
        EXPECT_EQ(frame.findView(row.name), made) << row.name;
    }
    // Checked before the unknown names below are tried, because the sink keeps adding up and their
    // lines would be counted here.
    EXPECT_EQ(count("default view:"), 0u);

    // Other spellings make no view but still take their place in the map.
    for (const char* name : {"Story", "keyguide", "select_06", "unknownview"}) {
        EXPECT_EQ(frame.createView(name), nullptr) << name;
        EXPECT_EQ(count(std::string("default view: ") + name), 1u) << name;
    }
    // A second view of a name is made but never replaces the first.
    const auto first = frame.findView("title");
    const auto second = frame.createView("title");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(frame.findView("title"), first);
    EXPECT_EQ(frame.findView("never"), nullptr);
}

TEST_F(GameMainFrame, ConstructionIgnoresLocalFilesOnlyWithoutDeveloperSupport)
{
    const std::string ignored = data_.dataPath() + "/root/data/tolvan/";
    // An empty section and no configuration at all are different cases: with a configuration
    // loaded but the key absent, local files are still used, while with nothing loaded they are
    // ignored.
    const struct {
        const char* keys; // null: no configuration
        bool ignores;
    } cases[] = {{"developer_support: no\n", true}, {"developer_support: yes\n", false}, {"", false}, {nullptr, true}};
    for (const auto& c : cases) {
        // Unloading here, outside configure(), is what makes the null case run without a
        // configuration; otherwise the row before it would still be loaded.
        DravelConfig::unload();
        if (c.keys != nullptr) {
            configure(c.keys);
        }
        // Cleared for each row so that the counts of 1 and 0 below belong to this frame alone.
        sink_.clear();
        {
            // The inner block ends the frame's life before the last two checks: the constructor
            // sets the ignored folder and the destructor takes it back.
            MainFrame frame(1280, 720);
            EXPECT_EQ(dravel::fw::util::FileUtil::isIgnoredLocalStoragePath(ignored + "a.ks"), c.ignores)
                << (c.keys ? c.keys : "(none)");
            // The Japanese part of the message says that local files below the folder are set to
            // be ignored. It is compared byte for byte, so the file's encoding must be kept.
            EXPECT_EQ(count("<FileUtil::addIgnoreLocalStoragePath>'" + ignored + "'以下のローカルファイルを無視設定"),
                      c.ignores ? 1u : 0u);
        }
        EXPECT_FALSE(dravel::fw::util::FileUtil::isIgnoredLocalStoragePath(ignored + "a.ks"));
        // This message has a parenthesis right after the function name where the one above has a
        // closing angle bracket, so neither search text counts the other's line.
        EXPECT_EQ(count("<FileUtil::addIgnoreLocalStoragePath(" + ignored + ")>"), c.ignores ? 1u : 0u);
    }
}

TEST_F(GameMainFrame, FirstBootFollowsTheStoredFlagUnlessTheCheckIsOff)
{
    SaveData save;
    const struct {
        const char* keys;
        std::int64_t stored;
        bool firstBoot;
    } cases[] = {
        {"", 0, true}, {"", 1, false}, {"no_check_1stboot: yes\n", 0, false}, {"no_check_1stboot: yes\n", 1, false}};
    for (const auto& c : cases) {
        configure(c.keys);
        // A stored 0 means that the first boot is still to come and 1 that it has been. With
        // "no_check_1stboot" set, the answer is false for both.
        Database::getInstance()->setInteger("_app_sys__sys_1st_boot", c.stored);
        const MainFrame frame(1280, 720);
        EXPECT_EQ(frame.isFirstBoot(), c.firstBoot) << c.keys << c.stored;
        // Asking must not use up the flag, so the second answer has to equal the first.
        EXPECT_EQ(frame.isFirstBoot(), c.firstBoot) << "asked again";
    }
}

// The rooms below the frame reach it through the face it installs while it
// lives: its request queue and its state, and nothing once it is gone.
TEST_F(GameMainFrame, InstalledAsTheFrameFaceWhileItLives)
{
    using services::GameFrameServices;
    // Starts from no installed frame, so that the pointer found below can only come from this
    // test's frame.
    ASSERT_EQ(GameFrameServices::installed(), nullptr);
    {
        MainFrame frame(1280, 720);
        GameFrameServices* face = GameFrameServices::installed();
        // The cast turns the frame's address into that of its services base, which is the pointer
        // that gets installed.
        ASSERT_EQ(face, static_cast<GameFrameServices*>(&frame));
        face->postRequest(7);
        // The number posted through the face has to appear in the frame's own queue. Cancelling
        // takes it out and answers true; a second cancel finds nothing and answers false.
        EXPECT_EQ(frame.requests(), std::list<std::uint8_t>{7});
        EXPECT_TRUE(face->cancelRequest(7));
        EXPECT_FALSE(face->cancelRequest(7)) << "the request was taken out";
        face->setInputLocked(true);
        EXPECT_TRUE(frame.inputLocked_);
        EXPECT_TRUE(face->inputLocked());
        // The running flag and the active play are separate answers: setting the flag alone
        // changes storyRunning() but not storyPlayActive().
        frame.storyRunning_ = true;
        EXPECT_TRUE(face->storyRunning());
        EXPECT_FALSE(face->storyPlayActive()) << "no story is played";
    }
    EXPECT_EQ(GameFrameServices::installed(), nullptr);
}

TEST_F(GameMainFrame, ResetSavedataStepOrder)
{
    SaveData save;
    Database& db = *Database::getInstance();
    // Both cases share these two saves. The case without the reset has to come first, since the
    // second one deletes them.
    for (const int slot : {3, 7}) {
        ASSERT_EQ(dravel::test::saveContext(db, 1, slot), dravel::fw::db::kResultDone);
    }
    // The reset deletes from the highest slot down, 7 before 3, reads the list again, then writes
    // the system data and flushes. Without the key, the start-up only reads the list.
    const struct {
        const char* keys;
        Names calls;
        Names slotsAfter;
    } cases[] = {
        {"", {"loadSaveDataThumbnailListRequest", "getSaveDataThumbnailPairList"}, {"3", "7"}},
        {"reset_savedata: yes\n",
         {"loadSaveDataThumbnailListRequest", "getSaveDataThumbnailPairList", "removeSaveDataRequest(7)",
          "removeSaveDataRequest(3)", "loadSaveDataThumbnailListRequest", "getSaveDataThumbnailPairList",
          "saveSystemSaveDataRequest", "flushSaveDataRequest()"},
         {}},
    };
    dravel::test::SaveRequestLines& requests = dravel::test::SaveRequestLines::instance();
    for (const auto& c : cases) {
        configure(c.keys);
        MainFrame frame(1280, 720);
        // Watching starts after the frame is built and stops before termination, so the recorded
        // calls are those of the start-up alone. It must also be off before slots() runs, whose
        // own list request would be recorded otherwise.
        requests.setWatching(true);
        ASSERT_EQ(runUntilDone([&] { return frame.onInitialize(); }), 1);
        EXPECT_EQ(requests.take(), c.calls) << c.keys;
        requests.setWatching(false);
        ASSERT_EQ(runUntilDone([&] { return frame.onTerminate(); }), 1);
        EXPECT_EQ(save.slots(), c.slotsAfter) << c.keys;
    }
    // The reset wrote the fresh system data back.
    std::string written;
    db.getSystemString("sys_system_json_cmn", written);
    EXPECT_FALSE(written.empty());
}

TEST_F(GameMainFrame, ContinueTakesTheNewestSave)
{
    SaveData save;
    Database& db = *Database::getInstance();
    // The newest time, 900, belongs to the second of three saves, so neither the first nor the
    // last one written is the right answer.
    for (const auto& [slot, time] : {std::pair{3, 500}, std::pair{7, 900}, std::pair{5, 200}}) {
        ASSERT_EQ(dravel::test::saveContext(db, 1, slot, time), dravel::fw::db::kResultDone);
    }
    configure("debug_story_continue: true\n");
    MainFrame frame(1280, 720);
    ASSERT_EQ(runUntilDone([&] { return frame.onInitialize(); }), 1);
    frame.onUpdate(1.0f / 60.0f);
    // One update goes from boot through continue into the story. The trail lists the scenes passed
    // on the way, and the one now running is read from sceneState().
    EXPECT_EQ(frame.sceneTrail(), (std::vector<std::int32_t>{SCENE_BOOT, SCENE_CONTINUE}));
    EXPECT_EQ(frame.sceneState(), SCENE_STORY);
    gamedata::cmn::GameDataRoot& root = *gamedata::cmn::GameDataRoot::instance();
    EXPECT_EQ(gamedata::flowdata::continueSlot(root), 7);
    EXPECT_EQ(gamedata::flowdata::continueKind(root), 2);
    // A quit is a normal end: termination reports no error for it.
    frame.requestExit();
    EXPECT_NE(frame.onUpdate(1.0f / 60.0f), 0);
    ASSERT_EQ(runUntilDone([&] { return frame.onTerminate(); }), 1);
}

TEST_F(GameMainFrame, OnlyThePlayersQuitEndsTheProgram)
{
    struct Case {
        const char* what;
        // A pointer to the member function lets both cases share one body; the way of ending is
        // the only thing that differs between them.
        void (MainFrame::*end)();
        bool programEnds;
    };
    for (const Case& c : {Case{"the player quits", &MainFrame::requestQuit, true},
                          Case{"the application ends the game to start it again", &MainFrame::requestExit, false}}) {
        SCOPED_TRACE(c.what);
        // As in the test above: the story scene runs on the newest save.
        SaveData save;
        ASSERT_EQ(dravel::test::saveContext(*Database::getInstance(), 1, 3, 500), dravel::fw::db::kResultDone);
        configure("debug_story_continue: true\n");
        dravel::test::TempDir dir;
        dravel::test::RootFramePtr engine = dravel::test::makeRootFrame(dir.file("exe"), dir.file("home"));
        // The engine's root frame is installed process-wide before the game frame is built and
        // taken out again at the end of each case, before engine is destroyed, so no dangling
        // pointer is left for the next case.
        dravel::fw::frame::setMainFrameInstance(engine.get());
        MainFrame frame(1280, 720);
        ASSERT_EQ(runUntilDone([&] { return frame.onInitialize(); }), 1);
        frame.onUpdate(1.0f / 60.0f);
        (frame.*c.end)();
        // Both endings make the update answer non-zero, and a 0 here would mean that the time ran
        // out. What tells them apart is whether the engine was asked to exit.
        EXPECT_NE(runUntilDone([&] { return frame.onUpdate(1.0f / 60.0f); }), 0);
        EXPECT_EQ(engine->exitRequested_, c.programEnds);
        ASSERT_EQ(runUntilDone([&] { return frame.onTerminate(); }), 1);
        dravel::fw::frame::setMainFrameInstance(nullptr);
    }
}

// The callback is a plain function with no state of its own, so the lines it receives are kept in
// a global. The reader below clears it before each dump.
std::vector<std::string> g_soundLines;
void keepSoundLine(const char* line)
{
    g_soundLines.emplace_back(line);
}

TEST_F(GameMainFrame, UiSoundsInTableOrder)
{
    // The order of this table is part of what is tested: the dump has to list the loaded names in
    // the same order.
    const Names table = {
        "se01_decide.fcd",         "se02_cancel.fcd",       "se03_switch_on.fcd", "se04_switch_off.fcd",
        "se05_window_open.fcd",    "se06_brummel.fcd",      "se07_tab.fcd",       "se08_reset.fcd",
        "se09_error.fcd",          "se10_purchase.fcd",     "se11_scroll.fcd",    "se12_slider.fcd",
        "se13_slider_release.fcd", "se14_decide_title.fcd", "se15_btnon.fcd",     "se16_btnon_title.fcd"};
    // Loose files count only with developer support. The data set lacks one
    // of them: it is skipped, the others still load.
    configure("developer_support: yes\n");
    Names expected;
    for (const std::string& name : table) {
        if (name != "se06_brummel.fcd") {
            data_.writeData("root/data/tolvan/release/root/resident/sound/" + name, std::string(64, 'x'));
            expected.push_back(name);
        }
    }
    const std::string bytes(64, 'x');
    tvn::sound::SoundManager* sound = tvn::sound::SoundManager::createInstance(
        std::make_shared<tvn::sound::SoundResourceProviderMemory>(bytes.data(), bytes.size(), true), -1);
    // Reads the loaded names from the sound manager's debug dump. It installs the callback for
    // that one dump only, then keeps the word that follows the marker in each line: "dump:
    // preloaded se01_decide.fcd" followed by a space and more text gives "se01_decide.fcd". Lines
    // without the marker are skipped.
    const auto preloaded = [sound] {
        g_soundLines.clear();
        sound->enableDebugLog(true);
        sound->setDebugLogCallback(keepSoundLine);
        sound->dump();
        sound->setDebugLogCallback(nullptr);
        sound->enableDebugLog(false);
        Names names;
        const std::string marker = "dump: preloaded ";
        for (const std::string& line : g_soundLines) {
            if (const auto at = line.find(marker); at != std::string::npos) {
                const std::string rest = line.substr(at + marker.size());
                names.push_back(rest.substr(0, rest.find(' ')));
            }
        }
        return names;
    };
    {
        MainFrame frame(1280, 720);
        ASSERT_EQ(runUntilDone([&] { return frame.onInitialize(); }), 1);
        EXPECT_EQ(preloaded(), expected);
        EXPECT_EQ(count("<MainFrame::onInitialize::INIT_MENU> se06_brummel.fcd is missing"), 1u);
        // Termination's first step unloads them again.
        EXPECT_EQ(frame.onTerminate(), 0);
        EXPECT_EQ(preloaded(), Names{});
        ASSERT_EQ(runUntilDone([&] { return frame.onTerminate(); }), 1);
    }
    tvn::sound::SoundManager::releaseInstance();
}

// The player sets no pack folder of its own before start-up: the loader
// made by the start-up must still read the packs in the data folder.
TEST_F(GameMainFrame, StartUpLoaderReadsThePacksOfTheDataFolder)
{
    configure("developer_support: no\n");
    loader::environment::setPackFolder("");
    loader::environment::setDeveloperSupport(false);
    data_.writePack("etc", {{"se01_decide", "fcd", std::string(64, 'x')}});
    {
        MainFrame frame(1280, 720);
        ASSERT_EQ(runUntilDone([&] { return frame.onInitialize(); }), 1);
        const auto loader = loader::Loader::getInstance();
        ASSERT_NE(loader, nullptr);
        // The pack holds only the first sound. Finding it shows that the pack was read, and the
        // null for the second shows that the loader does not answer for names it lacks.
        EXPECT_NE(loader->resolveResource("se01_decide.fcd"), nullptr);
        EXPECT_EQ(loader->resolveResource("se02_cancel.fcd"), nullptr);
        ASSERT_EQ(runUntilDone([&] { return frame.onTerminate(); }), 1);
    }
}

TEST_F(GameMainFrame, AWaitThatNeverEndsFailsTheStartUpAfterItsTimeOut)
{
    // The save database stays busy, so step 10 never gets past its wait
    // (the reset skips the system data's read, which would wait too).
    configure("reset_savedata: yes\n");
    SaveData save;
    // Held in an optional so that the test can let the writes go at a chosen moment, before the
    // end of the scope.
    std::optional<dravel::test::HeldDiskWrites> held(std::in_place);
    dravel::test::HeldDiskWrites::queueWrite(*Database::getInstance());
    MainFrame frame(1280, 720);
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    // Steps the start-up by hand up to the blocked step. Each call on the way has to answer 0, so
    // an early failure or finish is caught here.
    while (frame.initStep() != 10 && std::chrono::steady_clock::now() < deadline) {
        ASSERT_EQ(frame.onInitialize(), 0);
    }
    // With a limit of zero the next call finds its wait overdue, so the failure shows at once
    // without the test waiting for real.
    frame.setWaitTimeout(std::chrono::milliseconds(0));
    EXPECT_EQ(frame.onInitialize(), -1);
    EXPECT_FALSE(frame.isInitialized());
    const auto entries = sink_.entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const dravel::test::CapturingSink::Entry& entry) {
        return entry.level == orlet::OlLogLevel::Error &&
               entry.text.find("<MainFrame::onInitialize::INIT_LOAD_GAMEDATA> timed out") != std::string::npos;
    }));
    // Everything made so far is taken down again.
    held.reset();
    ASSERT_EQ(runUntilDone([&] { return frame.onTerminate(); }), 1);
    EXPECT_EQ(loader::Loader::getInstance(), nullptr);
}

// With the GUI and view systems: the view definition is built on its thread
// through the factory, the service is the frame's, and the expansion path is
// logged once.
TEST_F(GameMainFrame, ViewDefinitionBuiltThroughTheFactory)
{
    using namespace dravel::test::viewxml;
    // The root box has four children: a known name, an unknown one and "title" twice. They cover a
    // normal view, the default line in the log and a repeated name, which must not log that line.
    data_.writeData(
        "root/data/tolvan/release/root/resident/tvnview.xml",
        document({page("@views", box("r", "tvnview") + box("s", "story", "1", 0, 100) +
                                     box("u", "unknownview", "1", 100, 100) + box("t", "title", "1", 200, 100) +
                                     box("t2", "title", "1", 300, 100) + edge("e1", "r", "s") + edge("e2", "r", "u") +
                                     edge("e3", "r", "t") + edge("e4", "r", "t2"))}));
    configure("developer_support: yes\n");
    // Both systems have to exist before the frame, which is expected to have its view service
    // right after construction. They are destroyed only after the inner block has ended the frame.
    tvn::gui::GuiSystem::getInstance(1);
    dravel::fw::view::System::create();
    {
        MainFrame frame(1280, 720);
        ASSERT_NE(frame.viewService_, nullptr);
        EXPECT_EQ(frame.viewService_->name(), "zym");
        EXPECT_NE(frame.viewService_->options() & dravel::fw::view::Service::kOptionFocusRequests, 0);
        ASSERT_EQ(runUntilDone([&] { return frame.onInitialize(); }), 1);
        EXPECT_EQ(frame.viewService_->options() & 0x01, 0) << "start-up clears bit 0";
        const auto story = frame.findView("story");
        ASSERT_NE(story, nullptr);
        EXPECT_TRUE(dynamic_cast<view::StoryView*>(story.get()) != nullptr);
        EXPECT_EQ(count("default view: unknownview"), 1u);
        EXPECT_EQ(count("default view: story"), 0u);
        EXPECT_EQ(count("default view: title"), 0u);
        EXPECT_EQ(count("*** GET OBB PATH <" + data_.dataPath() + ">"), 1u);
        ASSERT_EQ(runUntilDone([&] { return frame.onTerminate(); }), 1);
    }
    dravel::fw::view::System::destroy();
    tvn::gui::GuiSystem::destroyInstance();
}

// The view thread only builds the views: the main thread's per-frame view
// update (run here between the start-up calls) sees an empty service until
// the last start-up step installs them, and a start-up given up before that
// drops them without installing.
TEST_F(GameMainFrame, ViewsInstalledOnlyByTheLastStartUpStep)
{
    using namespace dravel::test::viewxml;
    data_.writeData(
        "root/data/tolvan/release/root/resident/tvnview.xml",
        document({page("@views", box("r", "tvnview") + box("s", "story", "1", 0, 100) + edge("e1", "r", "s"))}));
    configure("developer_support: yes\nreset_savedata: yes\n");
    SaveData save;
    tvn::gui::GuiSystem::getInstance(1);
    dravel::fw::view::System* views = dravel::fw::view::System::create();
    // The first pass lets the start-up finish and the second gives it up at step 10. Both go
    // through the same checks up to that point.
    for (const bool finish : {true, false}) {
        MainFrame frame(1280, 720);
        ASSERT_NE(frame.viewService_, nullptr);
        EXPECT_EQ(mirel::app::menu::MenuApi::guiManager(), frame.guiManager_) << "the menus look layouts up in it";
        // This reference is still used after termination, which works because the service is
        // reached through the frame and the frame lives to the end of the pass.
        const dravel::fw::view::Service& service = *frame.viewService_;
        // Switched off by hand, so that finding it on after a finished start-up shows that the
        // last step enabled it.
        frame.guiManager_->setHostEnabled(false);
        // The save database holds the start-up at step 10 until the views are built.
        std::optional<dravel::test::HeldDiskWrites> held(std::in_place);
        dravel::test::HeldDiskWrites::queueWrite(*Database::getInstance());
        const auto initializeAndUpdate = [&] {
            const std::int32_t result = frame.onInitialize();
            views->update();
            return result;
        };
        const auto deadline = std::chrono::steady_clock::now() + kTimeout;
        // Two things have to come together: the main thread at step 10 and the story view made by
        // the view thread. Either may be first, so the loop keeps stepping until both hold.
        while ((frame.initStep() != 10 || frame.findView("story") == nullptr) &&
               std::chrono::steady_clock::now() < deadline) {
            ASSERT_EQ(initializeAndUpdate(), 0);
        }
        ASSERT_NE(frame.findView("story"), nullptr);
        // The factory already knows the story view at this point, while the service still has no
        // root, no such view and an empty stack. This gap is what keeps the per-frame update away
        // from half-built views.
        EXPECT_EQ(service.rootView(), nullptr) << finish;
        EXPECT_EQ(service.findView("story"), nullptr) << finish;
        EXPECT_TRUE(service.viewStack().empty()) << finish;
        EXPECT_FALSE(frame.guiManager_->isHostEnabled()) << finish;
        held.reset();
        if (finish) {
            ASSERT_EQ(runUntilDone(initializeAndUpdate), 1);
            ASSERT_NE(service.rootView(), nullptr);
            EXPECT_EQ(service.rootView()->getName(), "tvnview");
            EXPECT_EQ(service.currentView(), service.rootView());
            EXPECT_EQ(service.viewStack().size(), 1u);
            // The service must hold the same object that the factory made, not a copy, so the
            // addresses are compared.
            EXPECT_EQ(service.findView("story"), frame.findView("story").get());
            EXPECT_TRUE(frame.guiManager_->isHostEnabled());
            EXPECT_TRUE(frame.guiManager_->getFocusCursorFlag());
        } else {
            frame.setWaitTimeout(std::chrono::milliseconds(0));
            // The start-up has not been stepped since the writes were let go, so it is still at
            // step 10. Blocking the database again makes the wait there fail with the zero limit.
            held.emplace();
            dravel::test::HeldDiskWrites::queueWrite(*Database::getInstance());
            EXPECT_EQ(frame.onInitialize(), -1);
            held.reset();
        }
        // Termination has to finish with 1 after a failed start-up as well as after a complete
        // one.
        ASSERT_EQ(runUntilDone([&] { return frame.onTerminate(); }), 1);
        if (!finish) {
            EXPECT_EQ(service.rootView(), nullptr);
        }
    }
    EXPECT_EQ(mirel::app::menu::MenuApi::guiManager(), nullptr) << "the frame took its manager with it";
    dravel::fw::view::System::destroy();
    tvn::gui::GuiSystem::destroyInstance();
}

namespace padlayout {
using MainFrame = GameMainFrame;

// A reader's "gamepad" choice saved in one run is the key map's layout in
// the next from the end of the start-up, before any configuration menu opens.
TEST_F(MainFrame, SavedPadLayoutAtStartUp)
{
    configure("developer_support: no\n");
    SaveData save;
    // The second pass must overwrite the 1 stored by the first, and the two expect different
    // layouts, so a fixed default could not satisfy both.
    for (const std::int32_t saved : {1, 0}) {
        SCOPED_TRACE("saved gamepad " + std::to_string(saved));
        {
            // Inside this namespace MainFrame is an alias of the fixture, so the frame class needs
            // its namespace in front.
            frame::MainFrame first(1280, 720);
            ASSERT_EQ(runUntilDone([&] { return first.onInitialize(); }), 1);
            gamedata::cmn::GameDataRoot::instance()->config.gamepad = saved;
            saveload::SaveloadManager::instance()->saveSystemDataAsync(true);
            // The save runs in the background and moves on through update(), so it is driven here
            // until it is no longer busy. Without this wait the first run could end before the
            // choice is stored.
            ASSERT_EQ(runUntilDone([] {
                          saveload::SaveloadManager::instance()->update();
                          return saveload::SaveloadManager::instance()->isBusy() ? 0 : 1;
                      }),
                      1);
            ASSERT_EQ(runUntilDone([&] { return first.onTerminate(); }), 1);
        }
        // Built only after the block above has destroyed the first frame, as a new run of the
        // program would be.
        frame::MainFrame next(1280, 720);
        ASSERT_EQ(runUntilDone([&] { return next.onInitialize(); }), 1);
        const input::GameKeyMap* keys = input::GameKeyMap::instance();
        ASSERT_NE(keys, nullptr);
        EXPECT_EQ(keys->padLayoutStyle(), saved == 1 ? input::GameKeyMap::kPadSingle : input::GameKeyMap::kPadBoth);
        // The input object may be absent in a test run; the key map check above does not depend on
        // it, so only this extra check is skipped then.
        if (const dravel::fw::input::Input* in = dravel::fw::input::Input::getInstance()) {
            EXPECT_EQ(in->isSingleLayout(), saved == 1);
        }
        ASSERT_EQ(runUntilDone([&] { return next.onTerminate(); }), 1);
    }
}

} // namespace padlayout

} // namespace
} // namespace mirel::app::frame
