// The return tag: the choice of the scene or daily autosave, its notice and
// log line, the handshake with the save the Kag update serves, the save
// deferred until the caller has loaded, the cases that make no autosave,
// and the continue position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "CapturingSink.h"
#include "Fixtures.h"
#include "../../frame/FrameSaveDatabase.h"
#include "../FlowTagFixture.h"
#include "../KagHostFixture.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/gamedata/cmn/GameDataAutosave.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "game/app/sysmessage/SysMessageManager.h"

namespace dravel::test::kag::returntag {

namespace Kag = mirel::app::krkrz::Kag;
using mirel::app::frame::story::StoryPlayController;
using mirel::app::gamedata::cmn::GameDataAutosave;
using mirel::app::krkrz::StoryFrameState;

constexpr std::int32_t kScene = GameDataAutosave::AUTO_SAVE_TIMING_SCENE;
constexpr std::int32_t kDaily = GameDataAutosave::AUTO_SAVE_TIMING_DAILY;
constexpr const char* kSceneLine = "autosave triggerd [AUTO_SAVE_TIMING_SCENE]";
constexpr const char* kDailyLine = "autosave triggerd [AUTO_SAVE_TIMING_DAILY]";
// Line 1 of every ending file is its return.
constexpr std::int32_t kReturnLine = 1;

// Flow files of three chapters: callee-01 is followed by a choice (its node
// is located), day-01 by the chapter's outer label (a day ends, no node is
// located), end-01 is a scene without branches (the flow ends).
constexpr const char* kDayFcf =
    "id;node\n1;SCENE'a'b'c'd'e'f'g'h'i'one'1'0:0:2'0\n"
    "2;OUTERLABEL'a'b'c'd'e'f'g'h'i'nextchap'1\n";
constexpr const char* kEndFcf = "id;node\n1;SCENE'a'b'c'd'e'f'g'h'i'last'0'0\n";

// The game main frame, with the notices' manager, made before the test's
// resource folder: a frame without developer support ignores the loose
// files of the data folder it was made over. The loader's developer support
// it turned off is put back.
class GameFrameHolder {
protected:
    GameFrameHolder() { mirel::app::loader::environment::setDeveloperSupport(developer_); }
    ~GameFrameHolder() { mirel::app::loader::environment::setDeveloperSupport(developer_); }

    bool developer_ = mirel::app::loader::environment::isDeveloperSupport();
    mirel::app::frame::MainFrame game_{640, 480};
};

class ReturnTag : protected GameFrameHolder, public FlowTagFixture {
protected:
    ReturnTag() { useStoryHost(); }

    void SetUp() override
    {
        FlowTagFixture::SetUp();
        saves_.open();
        game_.sysMessageManager_ = std::make_shared<mirel::app::sysmessage::SysMessageManager>(nullptr);
        StoryPlayController::createInstance();
        mirel::app::krkrz::KAGFlowTracker& tracker = *Kag::flowTracker();
        tracker.storeFcf("callee.fcf", readFixture("kag/flow/callee.fcf"));
        tracker.storeFcf("day.fcf", kDayFcf);
        tracker.storeFcf("end.fcf", kEndFcf);
        for (const char* name : {"callee-01.ks", "day-01.ks", "end-01.ks", "プロローグ2日目.ks"}) {
            folder_.write(name, "*end\n@return\n");
        }
        product().autosave.enableautosaveall = true;
    }
    void TearDown() override
    {
        StoryPlayController::destroyInstance();
        mirel::app::krkrz::GameStatics::instance().reset();
        saves_.close();
        FlowTagFixture::TearDown();
    }

    // `name` running, called from line 3 of main.ks.
    std::shared_ptr<Scenario> startCalled(const char* name)
    {
        Kag::pushReturnPoint({std::make_shared<Scenario>("main.ks", Scenario::kNoStartLine, nullptr), "main.ks", 3});
        return start(name);
    }

    std::int32_t autosaveNotices() const
    {
        std::int32_t count = 0;
        for (const auto& message : game_.sysMessageManager_->messages()) {
            count += message.name == "string_msg_autosave" ? 1 : 0;
        }
        return count;
    }

    // The save requests of the Kag update, served without a step.
    static void serveSaveRequests()
    {
        Kag::setPaused(true);
        Kag::update(1.0f / 60.0f);
        Kag::setPaused(false);
        EXPECT_TRUE(FrameSaveDatabase::settle());
    }

    ScopedLogThreshold info_{orlet::OlLogLevel::Info};
    CapturingSink log_;
    FrameSaveDatabase saves_;
};

TEST_F(ReturnTag, SceneBeforeDaily)
{
    const struct Case {
        const char* file;
        std::int32_t timing;
        std::int32_t result;
        bool sceneLine;
        bool dailyLine;
        bool saveNow;
        bool saveAfterLoad;
    } cases[] = {
        // Both timings on: the scene save, without the daily notice.
        {"callee-01.ks", kScene | kDaily, 0, true, false, true, false},
        {"day-01.ks", kScene | kDaily, 2, true, false, false, true},
        // The daily save only where a day ends.
        {"day-01.ks", kDaily, 2, false, true, false, true},
        {"callee-01.ks", kDaily, 2, false, false, false, false},
        // Every prologue file ends a day.
        {"プロローグ2日目.ks", kDaily, 2, false, true, false, true},
        {"callee-01.ks", 0, 2, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " timing " + std::to_string(c.timing));
        // What the case before left behind.
        Kag::setReturnSaveWaiting(false);
        serveSaveRequests();
        Kag::clearPendingScenarios();
        game_.sysMessageManager_ = std::make_shared<mirel::app::sysmessage::SysMessageManager>(nullptr);
        log_.clear();
        product().autosave.autosave = c.timing;
        const std::shared_ptr<Scenario> called = startCalled(c.file);

        EXPECT_EQ(runTag(*called, "return", {}, kReturnLine), c.result);
        EXPECT_EQ(log_.contains(kSceneLine), c.sceneLine);
        EXPECT_EQ(log_.contains(kDailyLine), c.dailyLine);
        EXPECT_EQ(autosaveNotices(), c.dailyLine ? 1 : 0);
        EXPECT_EQ(Kag::isAutoSaveRequested(), c.saveNow);
        EXPECT_EQ(Kag::returnSaveWaiting(), c.saveNow);
        EXPECT_EQ(Kag::saveAfterLoad(), c.saveAfterLoad);
        // A finished return resumed the caller.
        EXPECT_EQ(current(), c.result == 2 ? "main.ks" : c.file);
    }
}

TEST_F(ReturnTag, RewindMakesNoAutosave)
{
    product().autosave.autosave = kScene;
    for (const std::int32_t mode : {StoryPlayController::FAST, StoryPlayController::REWIND}) {
        SCOPED_TRACE(mode);
        Kag::clearPendingScenarios();
        StoryPlayController::instance()->setMode(mode);
        const std::shared_ptr<Scenario> called = startCalled("callee-01.ks");
        EXPECT_EQ(runTag(*called, "return", {}, kReturnLine), 2);
        EXPECT_FALSE(Kag::returnSaveWaiting()) << "the ended file leaves no wait behind";
        EXPECT_FALSE(log_.contains("autosave triggerd"));
        EXPECT_FALSE(Kag::isAutoSaveRequested());
        EXPECT_FALSE(Kag::saveAfterLoad());
        // The continue position is written all the same.
        EXPECT_EQ(story().continueFile, "callee-01.ks");
        EXPECT_EQ(story().continueLine, kReturnLine);
    }
}

// The return waits for its save request; the Kag update saves the called
// file's position to extra slot 0 with the system data, and the next call
// finishes the file.
TEST_F(ReturnTag, WaitsForItsSaveThenResumesTheCaller)
{
    product().autosave.autosave = kScene;
    const std::shared_ptr<Scenario> called = startCalled("callee-01.ks");
    EXPECT_EQ(runTag(*called, "return", {}, kReturnLine), 0);
    EXPECT_EQ(runTag(*called, "return", {}, kReturnLine), 0);
    std::int32_t sceneLines = 0;
    for (const std::string& text : log_.texts()) {
        sceneLines += text.find(kSceneLine) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(sceneLines, 1);
    EXPECT_EQ(current(), "callee-01.ks");
    EXPECT_TRUE(story().continueFile.empty());

    serveSaveRequests();
    EXPECT_EQ(FrameSaveDatabase::takeRequests(), FrameSaveDatabase::gameSaveRequests(101, true, true));
    EXPECT_NE(common().context.kagsavedata.find("\"file\": \"callee-01.ks\""), std::string::npos)
        << common().context.kagsavedata;

    EXPECT_EQ(runTag(*called, "return", {}, kReturnLine), 2);
    EXPECT_FALSE(Kag::returnSaveWaiting());
    EXPECT_EQ(story().continueFile, "callee-01.ks");
    EXPECT_EQ(story().continueLine, kReturnLine);
    EXPECT_EQ(current(), "main.ks");
    // Resumed after the call on line 3 of the caller.
    ASSERT_NE(Kag::runningScenario()->currentSpan(), nullptr);
    EXPECT_EQ(Kag::runningScenario()->currentSpan()->line(), 4);
    EXPECT_TRUE(FrameSaveDatabase::takeRequests().empty());
}

// Without a located node the save waits until the next scenario (here the
// resumed caller) has loaded, and then stores its position.
TEST_F(ReturnTag, DeferredSaveFollowsTheCallersLoad)
{
    product().autosave.autosave = kDaily;
    const std::shared_ptr<Scenario> called = startCalled("day-01.ks");
    EXPECT_EQ(runTag(*called, "return", {}, kReturnLine), 2);
    EXPECT_TRUE(story().continueFile.empty());
    EXPECT_TRUE(Kag::saveAfterLoad());
    EXPECT_FALSE(Kag::isAutoSaveRequested());

    serveSaveRequests();
    const std::vector<std::string> requests = FrameSaveDatabase::takeRequests();
    EXPECT_EQ(FrameSaveDatabase::savedContexts(requests), std::vector<std::int32_t>{101});
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "saveSystemSaveDataRequest"), 1);
    EXPECT_NE(common().context.kagsavedata.find("\"file\": \"main.ks\""), std::string::npos)
        << common().context.kagsavedata;
    EXPECT_FALSE(Kag::saveAfterLoad());
    EXPECT_FALSE(Kag::isAutoSaveRequested());
}

// With saving blocked, or at the end of the flow, the return neither saves
// nor waits, even for a request it raised before.
TEST_F(ReturnTag, NoAutosaveWhileBlockedOrAtTheFlowEnd)
{
    product().autosave.autosave = kScene;
    const struct {
        const char* file;
        std::uint32_t blockMask;
    } cases[] = {{"callee-01.ks", StoryFrameState::kStageBusy}, {"end-01.ks", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Kag::clearPendingScenarios();
        story().saveBlockMask = c.blockMask;
        Kag::requestAutoSave(false);
        Kag::setReturnSaveWaiting(true);
        const std::shared_ptr<Scenario> called = startCalled(c.file);
        EXPECT_EQ(runTag(*called, "return", {}, kReturnLine), 2);
        EXPECT_FALSE(log_.contains("autosave triggerd"));
        EXPECT_FALSE(Kag::saveAfterLoad());
        EXPECT_EQ(current(), "main.ks");
    }
}

// With no caller the end of the file ends the flow: 1.
TEST_F(ReturnTag, WithoutCallerEndsTheFile)
{
    const std::shared_ptr<Scenario> called = start("end-01.ks");
    EXPECT_EQ(runTag(*called, "return", {}, kReturnLine), 1);
    EXPECT_EQ(current(), "end-01.ks");
}

} // namespace dravel::test::kag::returntag
