// The Kag module's clock, its per-frame update (waits, exit, save requests,
// the end of a flow) and its life cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../KagHostFixture.h"
#include "../../frame/FrameSaveDatabase.h"
#include "CapturingSink.h"
#include "Fixtures.h"
#include "../KagResourceFolder.h"
#include "../KagScriptedScenario.h"
#include "../TextLayerFixture.h"
#include "dravel/fw/debug/EventTrace.h"
#include "game/app/fw/backlog/BacklogManager.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/compile/KAGJumpInfo.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGTagRegistry.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/text/KAGTextConfig.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/loader/Loader.h"

namespace dravel::test::kagmodule {

namespace cmn = mirel::app::gamedata::cmn;
namespace menu = mirel::app::menu;
using mirel::app::fw::backlog::BacklogManager;
namespace Kag = mirel::app::krkrz::Kag;
using mirel::app::krkrz::GameStatics;
using mirel::app::krkrz::KAGResource;
using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::StoryFrameState;
using mirel::app::krkrz::ThumbnailRouteInfo;

constexpr std::int32_t kStartTime = 604800000;
// A scene file whose name the flow-file parser reads as a route position.
constexpr const char* kSceneFile = "ケストルルート二日目-01.ks";

// A scenario with one command that never finishes, not even while a jump
// passes it.
class StuckScenario : public KagScenario {
public:
    static constexpr const char* kTag = "kagmodule_stuck";

    explicit StuckScenario(const char* name) : KagScenario(name, kNoStartLine, nullptr) {}
    std::int32_t stuck(mirel::app::krkrz::KagExecContext*, mirel::app::krkrz::ScenarioData*, std::int32_t)
    {
        ++calls;
        return 0;
    }
    std::int32_t calls = 0;

private:
    // Registered while the scenario lives, so later tests see the registry as built.
    mirel::app::krkrz::ScopedTagRegistration tag_{kTag,
                                                  static_cast<mirel::app::krkrz::KagTagHandler>(&StuckScenario::stuck)};
};

// The module as the story frame starts it, over a resource root of its own.
class KagModule : public kag::KagStageFixture {
protected:
    void SetUp() override
    {
        KagStageFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        GameStatics::instance().reset();
        saves_.open();
        BacklogManager::create().clear();
    }
    void TearDown() override
    {
        BacklogManager::destroy();
        KagStageFixture::TearDown();
        saves_.close();
        KAGResource::clearPending();
    }

    // The game saves the manager was handed since the last call.
    static std::vector<std::int32_t> savedContexts()
    {
        return dravel::test::FrameSaveDatabase::savedContexts(dravel::test::FrameSaveDatabase::takeRequests());
    }

    dravel::test::FrameSaveDatabase saves_;

    // Advances a frame of `seconds` and returns the delta it gave.
    static std::int32_t frame(float seconds, bool fixed = false)
    {
        Kag::advanceClock(seconds, fixed);
        return Kag::frameStep();
    }

    kag::KagResourceFolder folder_;
};

using KagClock = KagModule;
using KagUpdate = KagModule;

TEST_F(KagClock, FixedStepGathersShortFramesIntoOneInterval)
{
    struct Case {
        const char* name;
        std::vector<float> frames;
        std::vector<std::int32_t> deltas;
        std::vector<std::uint8_t> stepped;
    };
    const std::vector<Case> cases = {
        // Three short frames are skipped; the fourth reaches 0.9 x 1/60 and
        // adds exactly one interval (16 ms after truncation).
        {"short frames", {0.004f, 0.004f, 0.004f, 0.004f, 0.004f}, {0, 0, 0, 16, 0}, {0, 0, 0, 1, 0}},
        // A frame at or above the threshold counts as it is.
        {"long frames", {0.1f, 0.05f, 0.02f}, {0, 50, 20}, {1, 1, 1}},
        // Each pair of short frames adds one interval: 16 ms, then 17 ms as
        // the truncated fraction catches up.
        {"sixteen then seventeen", {0.01f, 0.01f, 0.01f, 0.01f}, {0, 16, 0, 17}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        Kag::initialize();
        std::vector<std::int32_t> deltas;
        std::vector<std::uint8_t> stepped;
        for (const float seconds : c.frames) {
            deltas.push_back(frame(seconds, true));
            stepped.push_back(Kag::stepped());
        }
        EXPECT_EQ(deltas, c.deltas) << c.name;
        EXPECT_EQ(stepped, c.stepped) << c.name;
    }
}

TEST_F(KagClock, FirstReadingCarryAndWrap)
{
    // The first reading only sets the base.
    EXPECT_FALSE(Kag::advanceClock(0.9f, false));
    EXPECT_EQ(Kag::frameStep(), 0);
    EXPECT_EQ(Kag::now(), kStartTime);
    // 0.9 + 0.2: one whole second moves to the seconds, 0.1 stays.
    EXPECT_TRUE(Kag::advanceClock(0.2f, false));
    EXPECT_EQ(Kag::frameStep(), 200);
    EXPECT_EQ(frame(0.5f), 500);
    EXPECT_EQ(Kag::now(), kStartTime + 700);

    // A reading more than 2^31 ms ahead is a negative delta: dropped.
    Kag::initialize();
    frame(0.0f);
    const std::int32_t before = Kag::now();
    EXPECT_FALSE(Kag::advanceClock(2147484.0f, false));
    EXPECT_EQ(Kag::frameStep(), 0);
    EXPECT_EQ(Kag::now(), before);
    EXPECT_EQ(frame(2147000.0f), 2147000000);
    EXPECT_EQ(frame(482.0f), 482000);
    // 4294967 s reached: the next whole second wraps the count to 1, and
    // the reading restarts at 1.5 s (1500 - 4294967000 in 32 bits).
    EXPECT_EQ(frame(1.5f), 1796);
    EXPECT_EQ(frame(0.25f), 250);
}

TEST_F(KagClock, PausedComputesDeltaKeepsTime)
{
    frame(0.1f);
    Kag::setPaused(true);
    EXPECT_FALSE(Kag::advanceClock(0.1f, false));
    EXPECT_EQ(Kag::frameStep(), 100);
    EXPECT_EQ(Kag::now(), kStartTime);

    // Paused, the update neither moves the clock nor runs the timeline.
    auto scenario = std::make_shared<kag::ScriptedScenario>();
    Kag::setRunningScenario(scenario);
    EXPECT_EQ(Kag::update(0.1f), 0);
    EXPECT_EQ(Kag::now(), kStartTime);
    EXPECT_EQ(Kag::runningScenario(), scenario) << "the timeline did not reach the end of the script";

    Kag::setPaused(false);
    EXPECT_TRUE(Kag::advanceClock(0.1f, false));
    EXPECT_EQ(Kag::now(), kStartTime + 100);
}

TEST_F(KagUpdate, WaitsWhileLoadsPending)
{
    frame(0.1f);
    const std::shared_ptr<mirel::app::loader::Loader> loader = mirel::app::loader::Loader::getInstance();
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        // A picture the loader has not delivered (it never will: no file).
        {"picture request", [] { ASSERT_NE(KAGResource::loadRequest("missing_picture"), 0); }},
        // A flow file requested while the loader is gone.
        {"flow file",
         [&] {
             Kag::setRunningScenario(std::make_shared<kag::ScriptedScenario>());
             Kag::flowTracker()->requestFcf("missing.fcf");
             mirel::app::loader::Loader::setInstance(nullptr);
         }},
        // A script requested while the loader is gone.
        {"script",
         [&] {
             auto scenario = std::make_shared<KagScenario>("missing.ks", KagScenario::kNoStartLine, nullptr);
             scenario->load(nullptr, KagScenario::kNoStartLine);
             Kag::setRunningScenario(scenario);
             mirel::app::loader::Loader::setInstance(nullptr);
         }},
    };
    for (const Case& c : cases) {
        Kag::initialize();
        frame(0.1f);
        Kag::requestExit();
        c.arrange();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Kag::update(0.1f), 0) << c.name;
        }
        EXPECT_EQ(Kag::frameStep(), 0) << c.name;
        EXPECT_EQ(Kag::now(), kStartTime) << c.name;
        EXPECT_EQ(story().sceneRequest[1], -1) << c.name << ": the exit waits as well";
        mirel::app::loader::Loader::setInstance(loader);
        KAGResource::clearPending();
        Kag::setRunningScenario(nullptr);
    }
}

TEST_F(KagUpdate, FrameHookOncePerUpdateUntilRemoved)
{
    std::vector<float> seen;
    Kag::setFrameHook([&seen](float seconds) { seen.push_back(seconds); });
    Kag::update(0.25f);
    Kag::update(0.5f);
    Kag::setFrameHook({});
    Kag::update(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f}));
}

TEST_F(KagUpdate, ExitWaitsForSaveThenEndsStory)
{
    Kag::requestExit();
    // A load stays pending until the manager's update sees it end.
    saves_.manager().loadGameDataAsync(0);
    EXPECT_EQ(Kag::update(0.1f), 0);
    EXPECT_EQ(Kag::update(0.1f), 0);
    ASSERT_TRUE(dravel::test::FrameSaveDatabase::settle());
    EXPECT_EQ(Kag::update(0.1f), 1);
    EXPECT_EQ(story().sceneRequest, (std::array<std::int32_t, 2>{-1, 1}));
    EXPECT_EQ(Kag::update(0.1f), 0) << "the request is used up";
}

TEST_F(KagUpdate, AutoSaveSameRouteInfoOnce)
{
    Kag::flowTracker()->setScenario(kSceneFile);
    // Paused: only the save requests are carried out.
    Kag::setPaused(true);
    Kag::setRunningScenario(std::make_shared<kag::ScriptedScenario>());
    Kag::setSaveOptions(true, true);
    Kag::requestAutoSave(false);
    EXPECT_EQ(Kag::update(0.1f), 0);
    EXPECT_EQ(dravel::test::FrameSaveDatabase::takeRequests(),
              dravel::test::FrameSaveDatabase::gameSaveRequests(101, true, true));
    const auto first = dravel::test::FrameSaveDatabase::record(101);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(std::string(first->text3), std::to_string(GameStatics::instance().lastRouteInfo.route));
    EXPECT_NE(common().context.kagsavedata.find("\"file\": \"scripted.ks\""), std::string::npos);

    // The same position again: no save, only the changed byte is cleared.
    GameStatics::instance().routeInfoChanged = 1;
    Kag::requestAutoSave(false);
    EXPECT_EQ(Kag::update(0.1f), 0);
    EXPECT_TRUE(savedContexts().empty());
    EXPECT_EQ(GameStatics::instance().routeInfoChanged, 0);

    // Another scene saves again, without the options of the first save.
    Kag::flowTracker()->setScenario("ケストルルート二日目-02.ks");
    Kag::requestAutoSave(false);
    Kag::update(0.1f);
    EXPECT_EQ(dravel::test::FrameSaveDatabase::takeRequests(),
              dravel::test::FrameSaveDatabase::gameSaveRequests(101, false, false));
}

TEST_F(KagUpdate, SaveRequestsOnePerFrameInPriority)
{
    Kag::flowTracker()->setScenario(kSceneFile);
    auto scenario = std::make_shared<kag::ScriptedScenario>();
    Kag::requestAutoSave(false);
    Kag::requestQuickSave();
    Kag::requestSlotSave(7);
    // Paused: the timeline does not run, the saves are still carried out.
    Kag::setPaused(true);
    Kag::setRunningScenario(scenario);
    for (int i = 0; i < 4; ++i) {
        Kag::update(0.1f);
        ASSERT_TRUE(dravel::test::FrameSaveDatabase::settle());
    }
    EXPECT_EQ(savedContexts(), (std::vector<std::int32_t>{7, 102, 101}));
    // The quick save stores the position: the scripted scenario is on page 0.
    EXPECT_EQ(GameStatics::instance().quickSaveFile, kSceneFile);
    EXPECT_EQ(GameStatics::instance().quickSavePage, 0);
}

// Records the quick saves reported.
class QuickSaves final : public dravel::fw::debug::EventObserver {
public:
    void onQuickSave(std::string_view file, std::int32_t page) override
    {
        saves.push_back(std::string(file) + " " + std::to_string(page));
    }
    std::vector<std::string> saves;
};

// A quick save is reported only when it is handed to the save manager: not
// without a scene to save.
TEST_F(KagUpdate, QuickSaveReportedOnlyWhenSaved)
{
    QuickSaves observer;
    dravel::fw::debug::setEventObserver(&observer);
    Kag::setPaused(true);
    struct Case {
        const char* what;
        bool running;
        const char* flowScene;
        bool saves;
    };
    const Case cases[] = {
        {"no running scenario", false, kSceneFile, false},
        {"no flow scene", true, "", false},
        {"both", true, kSceneFile, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        savedContexts();
        observer.saves.clear();
        Kag::flowTracker()->setScenario(c.flowScene);
        Kag::setRunningScenario(c.running ? std::make_shared<kag::ScriptedScenario>() : nullptr);
        Kag::requestQuickSave();
        Kag::update(0.1f);
        EXPECT_EQ(savedContexts().size(), c.saves ? 1u : 0u);
        EXPECT_EQ(observer.saves,
                  c.saves ? std::vector<std::string>{std::string(kSceneFile) + " 0"} : std::vector<std::string>{});
    }
    dravel::fw::debug::setEventObserver(nullptr);
}

TEST_F(KagUpdate, ReplayPairReturnsAtOnce)
{
    StoryFrameState& frameState = story();
    // No skip offer: the script ends on its first step.
    frameState.skipOfferBlock = true;
    frameState.sceneReplay = {1, 1};
    auto scenario = std::make_shared<kag::ScriptedScenario>();
    Kag::setRunningScenario(scenario);
    Kag::requestAutoSave(false);
    frame(0.1f);

    EXPECT_EQ(Kag::update(0.1f), 1);
    EXPECT_EQ(Kag::runningScenario(), scenario) << "no switch to another scenario";
    EXPECT_FALSE(common().system.isRead(scenario->ksname(), scenario->page(), scenario->pageLine()));
    EXPECT_TRUE(savedContexts().empty()) << "the update returned before the saves";

    // Without the replay pair the line is marked read and the flow goes on;
    // with no scenario to follow the story ends with the flow's result.
    frameState.sceneReplay = {1, 0};
    EXPECT_EQ(Kag::update(0.1f), 1);
    EXPECT_TRUE(common().system.isRead(scenario->ksname(), scenario->page(), scenario->pageLine()));
    EXPECT_EQ(Kag::runningScenario(), nullptr);
    EXPECT_TRUE(savedContexts().empty()) << "no scenario is left to save";
}

TEST_F(KagUpdate, LineWatchFiresOnceWhenReached)
{
    folder_.write("plain.ks", readFixture("kag/flow/plain.ks"));
    auto scenario = std::make_shared<KagScenario>("plain.ks", KagScenario::kNoStartLine, nullptr);
    scenario->load(nullptr, KagScenario::kNoStartLine);
    ASSERT_NE(scenario->currentSpan(), nullptr);
    const std::int32_t line = scenario->currentSpan()->line();
    Kag::setRunningScenario(scenario);
    // Paused, so that the scenario stays where it is.
    Kag::setPaused(true);
    std::vector<bool> calls;
    Kag::setLineWatch(line + 1, [&](bool reached) { calls.push_back(reached); });
    Kag::update(0.1f);
    EXPECT_TRUE(calls.empty()) << "the line is not reached yet";

    Kag::setLineWatch(line, [&](bool reached) { calls.push_back(reached); });
    Kag::update(0.1f);
    Kag::update(0.1f);
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_EQ(Kag::watchLine(), -1);
    EXPECT_FALSE(Kag::lineWatch());
}

TEST_F(KagUpdate, FastForwardStopsAtSpanThatNeverEnds)
{
    CapturingSink log;
    story().skipOfferBlock = true;
    folder_.write("stuck.ks", std::string("first text\n@") + StuckScenario::kTag + "\nlast text\n");
    auto scenario = std::make_shared<StuckScenario>("stuck.ks");
    scenario->load(nullptr, KagScenario::kNoStartLine);
    ASSERT_NE(scenario->track(), nullptr);
    Kag::setRunningScenario(scenario);
    // Fractions that floats hold exactly keep the sum exact.
    frame(0.5f);
    const std::int32_t before = Kag::now();

    // A jump from the first line to the last whose way runs the stuck
    // command: every fast-forward iteration adds 100 s, until the same span
    // has held 1,000 of them.
    auto* first = static_cast<mirel::app::krkrz::ScenarioSpan*>(scenario->track()->head());
    ASSERT_NE(first, nullptr);
    mirel::app::krkrz::ScenarioSpan* stuck = first->nextSpan();
    ASSERT_NE(stuck, nullptr);
    ASSERT_EQ(stuck->data()->name, StuckScenario::kTag);
    auto path = std::make_shared<mirel::app::krkrz::JumpInfo::Path>();
    path->push_back(scenario->makeJumpCursor(stuck));
    scenario->applyJumpInfo(
        std::make_shared<mirel::app::krkrz::JumpInfo>(scenario->makeJumpCursor(stuck->nextSpan()), path), nullptr);
    EXPECT_EQ(Kag::update(0.25f), 0);
    EXPECT_TRUE(log.contains("[tl.jump] fast-forward stopped at span 0001:kagmodule_stuck"));
    EXPECT_EQ(Kag::now(), before + 250 + 1000 * 100000);
    EXPECT_GE(scenario->calls, 1000);
    // The jump ended where it stood: the next frame plays on without a
    // second fast-forward.
    EXPECT_EQ(scenario->jumpInfo(), nullptr);
    const std::int32_t callsAfterBound = scenario->calls;
    const std::int32_t timeAfterBound = Kag::now();
    EXPECT_EQ(Kag::update(0.25f), 0);
    EXPECT_LT(scenario->calls, callsAfterBound + 10);
    EXPECT_EQ(Kag::now(), timeAfterBound + 250);
}

TEST_F(KagUpdate, JumpRequestRefusedWhileUnfinished)
{
    CapturingSink log;
    Kag::requestJumpToLine(3, nullptr);
    const auto first = Kag::jumpRequest();
    ASSERT_NE(first, nullptr);
    Kag::requestJumpToLine(4, nullptr);
    EXPECT_EQ(Kag::jumpRequest(), first);
    EXPECT_TRUE(log.contains("setJumpRequest: まだ処理されてないリクエストがあるので設定できない"));
    first->flags |= mirel::app::krkrz::JumpRequest::kFinished;
    Kag::requestJumpToLine(4, nullptr);
    EXPECT_NE(Kag::jumpRequest(), first);
    EXPECT_FALSE(Kag::isPendingJumpFlagged());
    Kag::jumpRequest()->flags |= 4;
    EXPECT_TRUE(Kag::isPendingJumpFlagged());
}

TEST_F(KagUpdate, ThumbnailFallsBackToBacklogAndDefaults)
{
    CapturingSink log;
    // No file name: route 0, day 1, index 0.
    ThumbnailRouteInfo info = Kag::getThumbnailRouteInfo();
    EXPECT_TRUE(log.contains("failed to get filename"));
    EXPECT_TRUE(log.contains("cannot set route info to thumbnail"));
    EXPECT_EQ(info.route, 0);
    EXPECT_EQ(info.day, 1);
    EXPECT_EQ(info.index, 0);

    // A scenario without text of its own: the newest backlog entry speaks,
    // also after the circular list has wrapped.
    Kag::flowTracker()->setScenario(kSceneFile);
    Kag::setRunningScenario(std::make_shared<kag::ScriptedScenario>());
    EXPECT_TRUE(Kag::getThumbnailRouteInfo().scenarioName.empty()) << "an empty backlog gives empty texts";
    for (int i = 0; i < 105; ++i) {
        BacklogManager::instance()->addText("backlog.ks", "line " + std::to_string(i), "", i);
    }
    info = Kag::getThumbnailRouteInfo();
    EXPECT_EQ(info.scenarioName, "backlog.ks");
    EXPECT_EQ(info.currentText, "line 104");
    EXPECT_EQ(BacklogManager::instance()->entryCount(), 100u);
    BacklogManager::destroy();
    info = Kag::getThumbnailRouteInfo();
    EXPECT_TRUE(info.scenarioName.empty() && info.currentText.empty()) << "without a backlog the texts stay empty";

    const Kag::SavePosition position = Kag::getSavePosition();
    EXPECT_EQ(position.file, kSceneFile);
    EXPECT_EQ(position.page, 0);
}

TEST_F(KagModule, InitializeResetsStateAndReadsTextConfig)
{
    ASSERT_NE(Kag::textConfig(), nullptr);
    Kag::setFixedStep(true);
    Kag::setBlurPage(0);
    Kag::setReverseMode(true);
    Kag::requestSlotSave(3);
    frame(0.5f);
    frame(0.5f);
    Kag::requestJumpToLine(1, nullptr);
    const auto* tracker = Kag::flowTracker();

    Kag::initialize();
    EXPECT_EQ(Kag::now(), kStartTime);
    EXPECT_FALSE(Kag::fixedStep());
    EXPECT_EQ(Kag::blurPage(), 2);
    EXPECT_FALSE(Kag::reverseMode());
    EXPECT_EQ(Kag::jumpRequest(), nullptr);
    EXPECT_EQ(Kag::watchLine(), -1);
    EXPECT_EQ(Kag::flowTracker(), tracker) << "a second start keeps the flow tracker of the renderer's life";
    EXPECT_EQ(frame(0.5f), 0) << "the clock reading starts again";

    // A slot save request was dropped by the reset.
    Kag::update(0.1f);
    EXPECT_TRUE(savedContexts().empty());
}

TEST_F(KagModule, ClearLoadingLayerDropsAndRemovesIt)
{
    ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
    CapturingSink log;
    Kag::clearLoadingLayer(); // nothing without a scenario

    auto scenario = std::make_shared<KagScenario>("plain.ks", KagScenario::kNoStartLine, nullptr);
    Kag::setRunningScenario(scenario);
    Kag::clearLoadingLayer(); // nor without a loading layer
    EXPECT_FALSE(log.contains("Clear loading layer"));

    const auto layer = Kag::createLayer("7");
    layer->setStorageName("pictures/loading_card.png");
    scenario->setLoadingLayer(layer);
    ASSERT_EQ(Kag::getLayerByName("7"), layer);
    Kag::clearLoadingLayer();
    EXPECT_EQ(scenario->loadingLayer(), nullptr);
    EXPECT_EQ(Kag::getLayerByName("7"), nullptr);
    EXPECT_TRUE(log.contains("Clear loading layer loading_card"));

    // A scenario that is switched away takes its loading layer along.
    const auto outgoing = Kag::createLayer("8");
    scenario->setLoadingLayer(outgoing);
    Kag::setScenario(std::make_shared<KagScenario>("next.ks", KagScenario::kNoStartLine, nullptr));
    EXPECT_EQ(scenario->loadingLayer(), nullptr);
    EXPECT_EQ(Kag::getLayerByName("8"), nullptr);
    Kag::setRunningScenario(nullptr);
}

TEST_F(KagModule, RestartDrawsFromPageBasesInTheLayerSet)
{
    Kag::terminate();
    ASSERT_EQ(Kag::initialize(), 1);
    const auto manager = mirel::app::krkrz::KAGService::instance().stateManager();
    const auto& layers = manager->layerSet()->layers();
    for (const auto& base : {manager->foreBase(), manager->backBase()}) {
        ASSERT_NE(base, nullptr);
        EXPECT_NE(std::find(layers.begin(), layers.end(), base), layers.end()) << "back=" << base->isBack();
    }
    EXPECT_EQ(layers.size(), 2u);
}

TEST_F(KagModule, TerminateEmptiesTheConditionTables)
{
    // The runtime tables come from the resource root's colour file; the end
    // of the module leaves none of them, nor the record a key selected, for
    // the next story to find.
    auto& condition = mirel::app::krkrz::KAGService::instance().stateManager()->colorCondition();
    namespace ColorCondition = mirel::app::krkrz::KAGColorCondition;
    ColorCondition::loadConfigText(condition, readFixture("kag/KAGColorConfig.json"), "KAGColorConfig.json");
    ColorCondition::apply(condition, "i_bg01-(night)");
    ASSERT_FALSE(condition.imap_.empty());
    ASSERT_FALSE(condition.omap_.empty());
    ASSERT_NE(condition.record_, nullptr);

    Kag::terminate();
    EXPECT_TRUE(condition.imap_.empty());
    EXPECT_TRUE(condition.omap_.empty());
    EXPECT_EQ(condition.record_, nullptr);
    ASSERT_EQ(Kag::initialize(), 1);
}

TEST_F(KagModule, ResetRestoresDefaultTextStyle)
{
    // The style tags' changes last until a reset of the stage or of a
    // scenario switch gives the next glyphs the default style again.
    const auto text = std::make_shared<kag_text_layer_fixture::FixedTextLayer>();
    Kag::setTextLayer(text);
    const std::pair<const char*, std::function<void()>> resets[] = {
        {"full stage reset", [] { Kag::resetStage(true); }},
        {"stage reset", [] { Kag::resetStage(false); }},
        {"switch reset", [] { Kag::resetColorAndOverlays(false, true); }},
        {"colour reset", [] { Kag::resetColorAndOverlays(true, false); }},
    };
    for (const auto& [name, reset] : resets) {
        auto& style = text->layout();
        style.glyphScale = 2.0f;
        style.shift = -12;
        style.colour = 0x0000ff;
        style.edgeColour = 0x123456;
        style.edgeColourOn = false;
        style.italic = true;
        style.noWrap = true;
        reset();
        EXPECT_EQ(style.glyphScale, 1.0f) << name;
        EXPECT_EQ(style.shift, 0) << name;
        EXPECT_EQ(style.colour, 0xffffffu) << name;
        EXPECT_EQ(style.edgeColour, 0u) << name;
        EXPECT_TRUE(style.edgeColourOn) << name;
        EXPECT_FALSE(style.italic) << name;
        EXPECT_FALSE(style.noWrap) << name;
    }
}

TEST(KagService, JumpResetsStage)
{
    // A jump's context resets end with the stage reset: it, not any context
    // of the timeline, drops the loading layer and turns the condition
    // override back on.
    cmn::GameDataRoot common;
    cmn::GameDataRoot::setInstance(&common);
    kag::KagResourceFolder folder;
    ASSERT_EQ(Kag::initialize(), 1);
    auto& service = mirel::app::krkrz::KAGService::instance();
    auto scenario = std::make_shared<KagScenario>("plain.ks", KagScenario::kNoStartLine, nullptr);
    Kag::setRunningScenario(scenario);
    const auto loading = Kag::createLayer("7");
    scenario->setLoadingLayer(loading);
    service.stateManager()->colorCondition().tagactive_ = false;

    service.resetAllContexts(nullptr);
    EXPECT_EQ(scenario->loadingLayer(), nullptr);
    EXPECT_EQ(Kag::getLayerByName("7"), nullptr);
    EXPECT_TRUE(service.stateManager()->colorCondition().tagactive_);

    Kag::setRunningScenario(nullptr);
    Kag::terminate();
    KAGResource::clearPending();
    cmn::GameDataRoot::setInstance(nullptr);
}

} // namespace dravel::test::kagmodule
