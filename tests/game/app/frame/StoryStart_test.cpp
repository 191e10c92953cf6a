// The story frame's start and end: the layouts and function menus it loads,
// the load request it consumes, the scenario each start path chooses
// (flow jumps, debug jumps into the prologue, endings, the play mode), the
// text configuration it pushes into the text layer, and the teardown.
#include "game/app/frame/story/SubFrameStory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "../../../fw/db/EpkTestSupport.h"
#include "../../../fw/db/SaveDbFixture.h"
#include "../../../tvngui/GutTestFiles.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../krkrz/KagResourceFolder.h"
#include "CapturingSink.h"
#include "FrameSaveDatabase.h"
#include "InstalledUiconst.h"
#include "RecordingTimeline.h"
#include "TempDir.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/story/StoryUiLock.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/standin/KagTextTagStandIn.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/loader/Loader.h"
#include "game/app/saveload/SaveloadManager.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "tvn/gui/GuiMenu.h"
#include "../../../../tvngui/src/node/GuiNodeFactory.h"

namespace mirel::app::frame::story {
namespace {

using Names = std::vector<std::string>;
namespace rootvalues = app::story::rootvalues;
using krkrz::Kag::runningScenario;

// A start or teardown that waits on the loader longer than this never ends.
constexpr auto kLoaderTimeout = std::chrono::seconds(20);

// The scripts of the start paths: the prologue's boot script with a line
// for each scene, the prologue's first day and the two epilogues.
constexpr const char* kKagConfig = R"({
  "scenario_prologue": ["prologue-00.ks", "プロローグ2日目.ks", "プロローグ3日目.ks"],
  "scenario_kestle": ["k1.ks"],
  "scenario_epilogue": ["e0.ks", "e1.ks", "e2.ks", "e3.ks", "e4.ks", "e5.ks"],
  "scenario_brummel": ["b0.ks", "b1.ks", "b2.ks", "b3.ks", "b4.ks", "b5.ks", "b6.ks"]
})";
const std::pair<const char*, const char*> kScripts[] = {
    {"prologue-00.ks", "*start\nline 1\nline 2\nline 3\nline 4\nline 5\nline 6\n@p\n"},
    {"プロローグ1日目.ks", "*start\nday one\nday one again\n@p\n"},
    {"epi_yunn.ks", "*start\nyunn\n@p\n"},
    {"epi_brummel.ks", "*start\nbrummel\n@p\n"},
};

// The UICONST rows the start reads: two tunables, the panel's times and the
// epilogues' scenario names.
constexpr const char* kUiconstRows =
    "id=qid::label=str::int_value=i::float_value=f::string_value=str::\n"
    "1::ing_drag_center_range::300::0::::\n"
    "2::ing_timeline_open_time::0::0.25::::\n"
    "3::ing_timeline_close_time::0::0.2::::\n"
    "4::string_ending_res_yunn_epilogue_sub::0::0::epi_yunn.ks::\n"
    "5::string_ending_res_brummel_epilogue_sub::0::0::epi_brummel.ks::\n";

// A GUI manager over in-memory layouts, one for each name, whose events
// reach the story through the system message manager as in the game.
struct StoryStartGui {
    // The member initialisers run before this body, so the in-memory files and the manager already
    // exist here. The body fills in the layouts first and only then connects the manager to the
    // frame.
    explicit StoryStartGui(MainFrame& frame) : frame_(frame)
    {
        tvn::gui::GuiNodeFactory::createInstance();
        Names layouts(SubFrameStory::kResidentLayouts.begin(), SubFrameStory::kResidentLayouts.end());
        layouts.insert(layouts.end(), SubFrameStory::kFunctionMenuNames.begin(),
                       SubFrameStory::kFunctionMenuNames.end());
        // Each layout takes two files, a menu and the one layer it names. For "f_config" these are
        // /gui/frame/f_config.xml, which refers to f_config_h, and /gui/layers/f_config_h.gut.
        for (const std::string& name : layouts) {
            files.access.files["/gui/frame/" + name + ".xml"] =
                "<MenuFile><menu><hLayer><layer>" + name + "_h</layer></hLayer></menu></MenuFile>";
            files.access.files["/gui/layers/" + name + "_h.gut"] = dravel::test::kPlainLayer;
        }
        manager->setRootPath("/gui", "");
        // The frame gets a plain pointer and does not own the manager, so the destructor has to
        // clear it again before the manager goes.
        frame.guiManager_ = manager.get();
        frame.sysMessageManager_ = sysmessage::SysMessageManager::create(manager.get());
    }
    ~StoryStartGui()
    {
        // The message manager was created over the GUI manager and is released while that one is
        // still alive. The members are destroyed only after this body, so the frame holds no
        // dangling pointer at any point.
        frame_.sysMessageManager_.reset();
        frame_.guiManager_ = nullptr;
    }

    MainFrame& frame_;
    dravel::test::ScopedMemoryFiles files;
    // Declared after the files so that it is destroyed before them, while the layouts it was given
    // can still be read.
    dravel::test::ManagerPtr manager = dravel::test::makeInitializedManager();
};

// The node factory is created by each StoryStartGui but released once, after the last test of the
// program, so that one GUI going away does not take the factory from the next. GoogleTest owns and
// deletes the environment registered below.
struct ReleaseStoryStartNodeFactory : ::testing::Environment {
    void TearDown() override { tvn::gui::GuiNodeFactory::releaseInstance(); }
};
const auto* const kReleaseStoryStartNodeFactory = ::testing::AddGlobalTestEnvironment(new ReleaseStoryStartNodeFactory);

// A test sets its request in the root values, calls makeStory() and then start(), and reads the
// outcome from the story, the root values and the captured log. Much of the state behind this is
// process-wide, so SetUp and TearDown both reset it to keep one test's request from reaching the
// next.
class StoryStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        common_.reset();
        product_.reset();
        // The data roots are published as pointers to members of this fixture. They are reset
        // first, so code that looks them up finds defaults, and TearDown withdraws the pointers
        // before the members die.
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        gamedata::zym::GameDataRoot::setInstance(&product_);
        krkrz::StoryFrameState::instance().reset();
        krkrz::GameStatics::instance().reset();
        krkrz::TextTagStandIn::reset();
        menu::MenuApi::initialize();
        // The configuration lies in the resource root, the scripts where the
        // loader's worker reads loose scripts.
        folder_.write("KAGConfig.json", kKagConfig);
        for (const auto& [name, text] : kScripts) {
            folder_.write(std::string("../../../../kag/") + name, text);
        }
        // The worker starts only once the configuration and scripts are on disk. startWorker() is
        // polled because it may need several calls; on a time-out GoogleTest skips the test body
        // but still runs TearDown.
        ASSERT_TRUE(runLoader([] { return loader::Loader::getInstance()->startWorker(); }));
    }
    void TearDown() override
    {
        // The story goes first, while the module, the play controller, the lock word and the data
        // roots it works with are still there.
        story_.reset();
        krkrz::Kag::clearPendingScenarios();
        krkrz::Kag::setRunningScenario(nullptr);
        krkrz::Kag::terminate();
        krkrz::Kag::resetPlayState();
        // Many tests never call terminate(), so the controller and the lock word, which the
        // story's own teardown would delete, are removed here as well.
        StoryPlayController::destroyInstance();
        app::story::deleteUiLockWord();
        saves_.close();
        menu::MenuApi::initialize();
        // An EXPECT rather than an ASSERT, so that a worker that does not stop in time still lets
        // the resets below run.
        EXPECT_TRUE(runLoader([] { return loader::Loader::getInstance()->stopWorker(); }));
        krkrz::TextTagStandIn::reset();
        rootvalues::resetPlayModeBlock();
        rootvalues::jumpMessage() = 0;
        krkrz::GameStatics::instance().reset();
        krkrz::StoryFrameState::instance().reset();
        gamedata::zym::GameDataRoot::setInstance(nullptr);
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }

    // The story frame, its scene-control panel given a layout (the GUI
    // manager would hand it one) unless a GUI is installed.
    SubFrameStory& makeStory()
    {
        // The new story is constructed before the assignment destroys the previous one, so in a
        // loop over cases two stories exist for a moment. Code that needs the old one gone first
        // has to reset story_ itself.
        story_ = std::make_unique<SubFrameStory>();
        if (gui_ == nullptr) {
            story_->onLoadedMenu(&panelLayout_);
        }
        return *story_;
    }
    // Calls a step until it answers true, the loader's worker given time
    // between calls; false after the time-out.
    template <class Step>
    static bool runLoader(Step step)
    {
        // The steady clock keeps the limit independent of changes to the system time. The deadline
        // is looked at only after a step has answered false, so a step runs at least once and a
        // late success still counts.
        const auto deadline = std::chrono::steady_clock::now() + kLoaderTimeout;
        while (!step()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Runs onInitialize until it reports done; false when it never does.
    bool start()
    {
        // The game main frame updates the save manager every frame.
        return runLoader([this] {
            // There is no save manager unless a test opened the save database. Where there is one,
            // a start that waits for a load gets its progress from this call, since no main frame
            // loop runs here.
            if (auto* saves = mirel::app::saveload::SaveloadManager::instance()) {
                saves->update();
            }
            // Only the answer 1 means done; with any other the same step is called again. A start
            // that failed also ends with 1 and reports the failure through loadFailed().
            return story_->onInitialize() == 1;
        });
    }
    bool terminate()
    {
        return runLoader([this] { return story_->onTerminate() == 1; });
    }
    // The table goes beside the scripts' folder, where the data directory
    // already points.
    void installUiconst()
    {
        // The table has to be written before the line below reads it. The ASSERT ends only this
        // helper, not the calling test.
        folder_.write("../../../../epk/uiconst.epk",
                      dravel::test::sealEpk("uiconst.epk", dravel::test::epkText(kUiconstRows)));
        uiconst_.emplace(dravel::fw::util::EnginePaths::dataDirectory());
        ASSERT_EQ(uiconst_->loadResult(), gamedata::ResidentEpk::kLoaded);
    }
    void installGui() { gui_ = std::make_unique<StoryStartGui>(mainFrame_); }
    // The scenario names the module was asked to load, in order.
    Names loadedScenarios() const
    {
        // Cuts the name out of each matching log line. In "LoadScenario(prologue-00.ks) start" the
        // prefix is 13 characters long and the closing bracket is at 27, so 27 - 0 - 13 = 14
        // characters are taken.
        Names out;
        const std::string prefix = "LoadScenario(";
        for (const std::string& text : sink_.texts()) {
            if (const auto at = text.find(prefix); at != std::string::npos) {
                const auto end = text.find(") start", at);
                out.push_back(text.substr(at + prefix.size(), end - at - prefix.size()));
            }
        }
        return out;
    }
    // Matches any part of a line and looks at all lines since the sink was last cleared, so a loop
    // that needs an answer for one case has to clear the sink first.
    bool logged(const std::string& line) const
    {
        for (const std::string& text : sink_.texts()) {
            if (text.find(line) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    static std::string current()
    {
        // The placeholder lets a comparison fail with a readable text when no scenario runs,
        // instead of following a null pointer.
        const auto scenario = runningScenario();
        return scenario != nullptr ? scenario->ksname() : "<none>";
    }

    // Made before the resource folder: without developer support the game
    // frame hides the loose files of the data folder it was made on.
    MainFrame mainFrame_{1280, 720};
    dravel::test::kag::KagResourceFolder folder_;
    std::optional<dravel::test::InstalledUiconst> uiconst_;
    gamedata::cmn::GameDataRoot common_;
    gamedata::zym::GameDataRoot product_;
    // Its destructor writes to mainFrame_, so it has to stay declared after it and thus be
    // destroyed earlier.
    std::unique_ptr<StoryStartGui> gui_;
    tvn::gui::GuiMenu panelLayout_{orlet::OlQID("play")};
    // Several tests read their result from log lines, and debug lines have to pass the threshold
    // before the sink can see them.
    dravel::test::ScopedLogThreshold debugLog_{orlet::OlLogLevel::Debug};
    dravel::test::CapturingSink sink_;
    dravel::test::FrameSaveDatabase saves_;
    std::unique_ptr<SubFrameStory> story_;
};

// Runs a start and a full teardown twice and compares the loaded layouts by name and order. The
// first boot loads four of the seven function menus, without f_flowchart, f_talvek and f_weapon,
// and sets the lock word; the later boot loads all seven and leaves the word at 0.
TEST_F(StoryStart, FirstBootSkipsThreeFunctionMenus)
{
    const Names resident(SubFrameStory::kResidentLayouts.begin(), SubFrameStory::kResidentLayouts.end());
    struct Case {
        bool firstBoot;
        Names functionMenus;
        std::int32_t lockWord;
    };
    const Case cases[] = {
        {true, {"f_savegame", "f_loadgame", "f_config", "f_keyguide"}, app::story::kUiLockStoryMenu},
        {false, {"f_savegame", "f_loadgame", "f_flowchart", "f_talvek", "f_weapon", "f_config", "f_keyguide"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstBoot ? "first boot" : "later boot");
        // The first boot is read from the save database, which a later boot's
        // run does not need.
        std::optional<dravel::test::TempDir> saveDir;
        // The database exists only inside the first case. The second one has none, and its start
        // is expected to count as a later boot.
        if (c.firstBoot) {
            saveDir.emplace();
            dravel::fw::db::Database::setServerEnvironment("test");
            dravel::fw::db::Database::setCloudPauses(0, 0);
            dravel::test::setUp(*dravel::fw::db::Database::create(), saveDir->path().string());
        }
        installGui();
        SubFrameStory& story = makeStory();
        ASSERT_TRUE(start());
        // The order matters to the comparison: the resident layouts come first, then the function
        // menus.
        Names expected = resident;
        expected.insert(expected.end(), c.functionMenus.begin(), c.functionMenus.end());
        Names listed;
        for (const auto& layout : story.loadedMenus()) {
            listed.emplace_back(layout->getName().c_str());
        }
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(story.menuControl().layout(), gui_->manager->findMenu(orlet::OlQID("play")))
            << "the panel's layout arrives through the GUI events";
        ASSERT_NE(app::story::uiLockWord(), nullptr);
        EXPECT_EQ(*app::story::uiLockWord(), c.lockWord);
        EXPECT_EQ(story.firstBootLock(), c.firstBoot);

        ASSERT_TRUE(terminate());
        EXPECT_TRUE(story.loadedMenus().empty());
        // The story is released before the GUI whose layouts it used, and the database after both,
        // so that the next case begins without any of them.
        story_.reset();
        gui_.reset();
        if (c.firstBoot) {
            dravel::test::terminate(*dravel::fw::db::Database::getInstance());
            dravel::fw::db::Database::destroy();
        }
        krkrz::Kag::setRunningScenario(nullptr);
    }
}

TEST_F(StoryStart, PrologueFlowJumpLine3)
{
    // A flow jump into the prologue starts its boot script at the scene's
    // line; a scene without stored flow data starts only where debugging
    // allows it.
    struct Case {
        std::int32_t index;
        std::int32_t line;
    };
    for (const Case c : {Case{1, 1}, Case{2, 3}, Case{3, 5}}) {
        SCOPED_TRACE(c.index);
        rootvalues::debugJumpAllowed() = 1;
        rootvalues::flowJump() = {3, 1, c.index};
        makeStory();
        ASSERT_TRUE(start());
        EXPECT_EQ(current(), "prologue-00.ks");
        ASSERT_NE(runningScenario(), nullptr);
        ASSERT_NE(runningScenario()->currentSpan(), nullptr);
        EXPECT_EQ(runningScenario()->currentSpan()->line(), c.line);
        // The request is consumed by the start, so a later start does not jump again.
        EXPECT_EQ(rootvalues::flowJump(), (std::array<std::int32_t, 3>{-1, -1, -1}));
        EXPECT_EQ(rootvalues::playMode(), 3) << "the route stands in for the missing flow data";
        EXPECT_EQ(rootvalues::loadedGame(), 1);
        EXPECT_EQ(rootvalues::flowLoaded(), 1);
        EXPECT_FALSE(story_->loadFailed());
        // Without this a case whose start chose nothing could pass on the scenario left by the
        // case before it.
        krkrz::Kag::setRunningScenario(nullptr);
    }
    EXPECT_TRUE(logged("skip load flow data for debug"));
    // The sink is not cleared between the cases, so the line of the second case is still found
    // here.
    EXPECT_TRUE(logged("flow jump (3, 1, 2)"));
}

// The same jump as above but without the debugging allowance. The start still runs to its end and
// loads no scenario; the story's first update is what then leaves it.
TEST_F(StoryStart, FlowJumpWithoutFlowDataOrAllowanceFails)
{
    rootvalues::flowJump() = {3, 1, 2};
    makeStory();
    ASSERT_TRUE(start());
    EXPECT_TRUE(story_->loadFailed());
    EXPECT_TRUE(logged("failed to load flow data"));
    EXPECT_TRUE(loadedScenarios().empty());
    EXPECT_EQ(rootvalues::loadedGame(), 0);
}

TEST_F(StoryStart, DebugJumpFollowsPrologueBootIntoTheScene)
{
    rootvalues::debugJump() = {3, 1, 1, 1};
    makeStory();
    ASSERT_TRUE(start());
    // Both loads are expected in this order: the boot script runs first and the scene's script
    // takes over from it.
    EXPECT_EQ(loadedScenarios(), (Names{"prologue-00.ks", "プロローグ1日目.ks"}));
    EXPECT_EQ(current(), "プロローグ1日目.ks");
    EXPECT_EQ(rootvalues::debugJump(), (std::array<std::int32_t, 4>{-1, -1, -1, -1})) << "read once more and cleared";
    EXPECT_EQ(rootvalues::loadedGame(), 1);
    EXPECT_FALSE(story_->loadFailed());
    // The scene returns to the boot script, after the line it stood at, as
    // if the boot script had called it.
    const std::vector<krkrz::KagReturnPoint>& back = krkrz::Kag::pendingScenarios();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].fileName, "prologue-00.ks");
    EXPECT_EQ(back[0].mode, 2);
}

TEST_F(StoryStart, DebugJumpToNoScenarioFails)
{
    // The first number picks the scenario group, and none belongs to 9. The failure has to be
    // reported before anything is loaded, hence the empty list below.
    rootvalues::debugJump() = {9, 1, 1, 0};
    makeStory();
    ASSERT_TRUE(start());
    EXPECT_TRUE(story_->loadFailed());
    EXPECT_TRUE(logged("failed to load debug jump data"));
    EXPECT_TRUE(loadedScenarios().empty());
}

TEST_F(StoryStart, PlayModeChoosesTheRouteStart)
{
    // Without a jump or a load the title's play mode and its sub-index pick
    // the first scenario (the sub-index held to each list's end).
    struct Case {
        std::int32_t mode;
        std::int32_t sub;
        std::uint8_t routeStart;
        const char* scenario;
    };
    // Mode 4 with sub-index 7 is held to e5.ks, the last of six. Modes 5 and 6 share one list:
    // mode 5 with 4 stops at b3.ks, while mode 6 counts from b4.ks, so its 1 gives b5.ks.
    const Case cases[] = {
        {0, 0, 0, "prologue-00.ks"}, {1, 0, 1, "k1.ks"}, {2, 0, 0, "prologue-00.ks"},
        {3, 0, 0, "prologue-00.ks"}, {4, 2, 0, "e2.ks"}, {4, 7, 0, "e5.ks"},
        {5, 1, 0, "b1.ks"},          {5, 4, 0, "b3.ks"}, {6, 1, 0, "b5.ks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.sub));
        rootvalues::playMode() = c.mode;
        rootvalues::playSubIndex() = c.sub;
        rootvalues::routeStart() = c.routeStart;
        makeStory();
        ASSERT_TRUE(start());
        EXPECT_EQ(current(), c.scenario);
        krkrz::Kag::setRunningScenario(nullptr);
    }
}

// A recording timeline recorder starts the scenario its capture file names
// (by file name) instead of the play mode's.
TEST_F(StoryStart, RecorderStartsItsCaptureScenario)
{
    // Has to exist before the start and stay until its end, because the start asks for a running
    // recorder. The play mode set below shows that the recorder's scenario wins over it.
    const dravel::test::RecordingTimeline recording;
    rootvalues::playMode() = 1;
    makeStory();
    ASSERT_TRUE(start());
    EXPECT_EQ(loadedScenarios(), Names{"プロローグ1日目.ks"});
    EXPECT_EQ(current(), "プロローグ1日目.ks");
    krkrz::Kag::setRunningScenario(nullptr);
}

TEST_F(StoryStart, LoadRequestsByKind)
{
    struct Case {
        std::int32_t slot;
        std::int32_t kind;
        Names calls;
        bool requested;
        bool quick;
        bool logged;
    };
    // Kind 0 loads slot 101, kind 1 loads slot 102 and counts as a quick load, and kind 2 loads
    // the slot given. Kind 2 with slot -1 sends no request and logs an error, yet still counts as
    // a requested load and so fails the start.
    const Case cases[] = {
        {-1, -1, {}, false, false, false},
        {-1, 0, {"loadSaveDataRequest(101)"}, true, false, false},
        {-1, 1, {"loadSaveDataRequest(102)"}, true, true, false},
        {4, 2, {"loadSaveDataRequest(4)"}, true, false, false},
        {-1, 2, {}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + "," + std::to_string(c.kind));
        // Each case gets a newly opened database and an empty sink, so neither the requests nor
        // the error line of an earlier case can be mistaken for its own.
        saves_.close();
        saves_.open();
        sink_.clear();
        rootvalues::loadSlot() = c.slot;
        rootvalues::loadKind() = c.kind;
        makeStory();
        ASSERT_TRUE(start());
        EXPECT_EQ(dravel::test::FrameSaveDatabase::takeRequests(), c.calls);
        EXPECT_EQ(story_->loadRequested(), c.requested);
        EXPECT_EQ(story_->quickLoadRequested(), c.quick);
        EXPECT_EQ(logged("failed to load data(-1, 2)"), c.logged);
        EXPECT_EQ(rootvalues::loadSlot(), -1);
        EXPECT_EQ(rootvalues::loadKind(), -1);
        // Without a load the title's play mode starts the prologue; a load
        // that brings no saved position cannot start.
        EXPECT_EQ(story_->loadFailed(), c.requested);
        krkrz::Kag::setRunningScenario(nullptr);
    }
}

TEST_F(StoryStart, EndingRequestStartsItsEpilogue)
{
    installUiconst();
    struct Case {
        std::int32_t kind;
        const char* scenario;
        bool epilogueStarted;
    };
    // The scenario names come from the UICONST rows 4 and 5. Of these two endings only kind 5
    // marks the epilogue as started.
    for (const Case c : {Case{2, "epi_yunn.ks", false}, Case{5, "epi_brummel.ks", true}}) {
        SCOPED_TRACE(c.kind);
        rootvalues::endingRequest() = 1;
        rootvalues::endingKind() = c.kind;
        makeStory();
        ASSERT_TRUE(start());
        EXPECT_EQ(current(), c.scenario);
        EXPECT_EQ(story_->epilogueStarted(), c.epilogueStarted);
        EXPECT_EQ(rootvalues::endingRequest(), 0);
        EXPECT_FALSE(story_->loadFailed());
        krkrz::Kag::setRunningScenario(nullptr);
    }
}

TEST_F(StoryStart, TunablesFromUiconstOverDefaults)
{
    installUiconst();
    SubFrameStory& story = makeStory();
    ASSERT_TRUE(start());
    EXPECT_EQ(story.dragCenterRange(), 300);
    EXPECT_EQ(story.dragTimelineLength(), 256) << "no row keeps the default";
    EXPECT_FLOAT_EQ(story.timelineOpenTime(), 0.25f);
    EXPECT_FLOAT_EQ(story.timelineCloseTime(), 0.2f);
}

TEST_F(StoryStart, StartReleasesInputAndTeardownDeletesWhatItMade)
{
    krkrz::StoryFrameState::instance().messageWindowShown = 0;
    SubFrameStory& story = makeStory();
    EXPECT_EQ(rootvalues::messageWindowVisible(), 1) << "set by the construction";
    ASSERT_TRUE(start());
    EXPECT_EQ(story.initStep(), 0);
    EXPECT_FALSE(mainFrame_.inputLocked_);
    // The flag outlives the start on purpose: it is cleared only when the first fade-in has
    // finished and play begins.
    EXPECT_EQ(rootvalues::flagsWord() & rootvalues::kStoryStartingFlag, rootvalues::kStoryStartingFlag);
    ASSERT_NE(StoryPlayController::instance(), nullptr);
    EXPECT_TRUE(StoryPlayController::instance()->enabled());
    // Either state is accepted, since the panel may already have taken up the request by the time
    // the start reports done.
    EXPECT_TRUE(story.menuControl().openRequested() || story.menuControl().step() != menu::MenuControl::kStepIdle)
        << "the day list is asked to build";
    EXPECT_EQ(rootvalues::menusReady(), 1);

    // The start has already released the input, so it is locked again to make the release by the
    // teardown visible.
    mainFrame_.setInputLocked(true);
    ASSERT_TRUE(terminate());
    EXPECT_EQ(story.termStep(), 0);
    EXPECT_EQ(app::story::uiLockWord(), nullptr);
    EXPECT_EQ(StoryPlayController::instance(), nullptr);
    EXPECT_EQ(rootvalues::flagsWord(), 0u);
    EXPECT_FALSE(mainFrame_.inputLocked_);
    EXPECT_EQ(story.menuControl().layout(), nullptr);
    EXPECT_EQ(story.menuControl().step(), menu::MenuControl::kStepIdle) << "the day list let go";
    EXPECT_EQ(runningScenario(), nullptr) << "the module is terminated";
}

TEST_F(StoryStart, TextConfigClampsSpeedsByAutoSpeed)
{
    // The start is not run in this test, so the module, the text layer and the play controller
    // that applyTextConfig() works with are set up by hand.
    ASSERT_EQ(krkrz::Kag::initialize(), 1);
    const auto layer = std::make_shared<krkrz::KAGTextLayer>();
    krkrz::Kag::setTextLayer(layer);
    StoryPlayController::createInstance();
    SubFrameStory& story = makeStory();
    struct Case {
        float fontSpeed;
        float readSpeed;
        // The play controller's auto speed index: 1.0, 1.3, 2.0.
        std::int32_t autoIndex;
        std::int32_t textSpeed;
        std::int32_t readTextSpeed;
    };
    // The speed is the setting times 100, held to 0 to 250, and only the speed for unread text is
    // divided by the auto speed. So 0.5 gives 50 at index 0, 50 / 1.3 = 38 at index 1 and 25 at
    // index 2, while the read speed stays at 50. A setting of 3.0 ends at 250 and -1.0 at 0.
    const Case cases[] = {
        {0.5f, 0.4f, 0, 50, 40}, {3.0f, -1.0f, 0, 250, 0}, {0.5f, 0.5f, 1, 38, 50},
        {0.5f, 0.5f, 2, 25, 50}, {-0.2f, 2.6f, 0, 0, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontSpeed);
        common_.config.fontspeed = c.fontSpeed;
        common_.config.alreadyfontspeed = c.readSpeed;
        StoryPlayController::instance()->startAutoPlay(c.autoIndex);
        story.applyTextConfig();
        EXPECT_EQ(layer->revealStyle().textSpeed, c.textSpeed);
        EXPECT_EQ(layer->revealStyle().readTextSpeed, c.readTextSpeed);
    }
    // The settings for unread and read text are given opposite values, so that mixing up the two
    // would show. In lineWaitsOff() false asks for unread text and true for read text.
    common_.config.texteffect = false;
    common_.config.alreadytexteffect = true;
    common_.config.ignorelineconfig = true;
    common_.config.alreadyignorelineconfig = false;
    story.applyTextConfig();
    EXPECT_FALSE(layer->revealStyle().fadeInNormal);
    EXPECT_TRUE(layer->revealStyle().fadeInRead);
    EXPECT_TRUE(krkrz::TextTagStandIn::lineWaitsOff(false));
    EXPECT_FALSE(krkrz::TextTagStandIn::lineWaitsOff(true));

    krkrz::Kag::setWindowDrawSuppressed(true);
    // Set to a value the resize has to replace; at 1280 x 720 the scale goes back to 1.
    layer->revealStyle().displayScale = 2.0f;
    EXPECT_EQ(story.onResizeEnd(1280, 720, 0, 0), 1);
    EXPECT_EQ(krkrz::Kag::moduleState().stage.windowDrawSuppressed, 0);
    EXPECT_FLOAT_EQ(layer->revealStyle().displayScale, 1.0f);
    // The module shares ownership of the layer, so it is told to let go before the test ends.
    krkrz::Kag::setTextLayer(nullptr);
}

// The story frame with settings that no reader held to their ranges (the
// menus and the tools set the members directly).
class StoryFrame : public StoryStart {};

TEST_F(StoryFrame, HugeSettingsNoOverflow)
{
    ASSERT_EQ(krkrz::Kag::initialize(), 1);
    const auto layer = std::make_shared<krkrz::KAGTextLayer>();
    krkrz::Kag::setTextLayer(layer);
    StoryPlayController::createInstance();
    SubFrameStory& story = makeStory();
    // 1e300 narrowed to a float.
    constexpr float kHuge = std::numeric_limits<float>::infinity();
    // A NaN compares false with every bound, so a plain minimum and maximum may let it through,
    // and converting it to an integer is undefined behaviour in C++. It has to end at 0.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float speed;
        float fontRead;
        std::int32_t textSpeed;
        std::int32_t blinkLevel;
    };
    for (const Case& c : {Case{kHuge, kHuge, 250, 255}, Case{-kHuge, -kHuge, 0, 0}, Case{kNaN, kNaN, 0, 0}}) {
        SCOPED_TRACE(c.speed);
        common_.config.fontspeed = c.speed;
        common_.config.alreadyfontspeed = c.speed;
        common_.config.fontread = c.fontRead;
        // Dividing an infinity by the auto speed 2.0 leaves it infinite, so both indices have to
        // give the same limits: 250 and 255 for the positive one, 0 for the negative one.
        for (const std::int32_t autoIndex : {0, 2}) {
            StoryPlayController::instance()->startAutoPlay(autoIndex);
            story.applyTextConfig();
            EXPECT_EQ(layer->revealStyle().textSpeed, c.textSpeed);
            // Both speeds were set from the same value, so the read speed has to reach the same
            // limit although the auto speed does not apply to it.
            EXPECT_EQ(layer->revealStyle().readTextSpeed, c.textSpeed);
            EXPECT_EQ(layer->blinkLevel(), c.blinkLevel);
        }
    }
    krkrz::Kag::setTextLayer(nullptr);
}

} // namespace
} // namespace mirel::app::frame::story
