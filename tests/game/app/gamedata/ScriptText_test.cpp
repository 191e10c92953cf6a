#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CapturingSink.h"
#include "ResidentDataFolder.h"
#include "dravel/fw/db/DatabasePackUpdateMonitor.h"
#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/thread/MainFrameJobs.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "dravel/fw/util/Language.h"
#include "game/app/gamedata/ResidentEpk.h"

namespace dravel::test::resident {
namespace {

using fw::thread::JobManager;
using mirel::app::gamedata::ResidentEpk;

constexpr std::chrono::seconds kSlotWait{10};

// The text of a found row, or "(none)".
std::string textOf(const ResidentEpk::ScriptTextRow& row)
{
    return row ? std::string(row->text()) : std::string("(none)");
}

// Waits for every queued slot load; fails the test on a time-out.
void waitForSlots(ResidentEpk& resident)
{
    ASSERT_TRUE(resident.textJobManager().waitAll(kSlotWait));
}

// Timeline text and static text loaded, as after start-up's second batch.
void loadTextPacks(ResidentEpk& resident)
{
    ASSERT_EQ(resident.loadEpk("timeline_text", resident.packs().timelineText, {}), ResidentEpk::kLoaded);
    ASSERT_EQ(resident.loadEpk("statictext", resident.packs().staticText, {}), ResidentEpk::kLoaded);
}

TEST(ScriptText, PackNameIsMd5InBase32)
{
    const struct {
        const char* scenario;
        const char* name;
    } cases[] = {
        {"abc", "4g0589gf6i9uodd5hvfkke2vri"},
        {"", "6k3m6dj3o0m82ej009j3mfggju"},
        {"scenario_b", "5jpecl19294uf4aiiamm73cv0t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResidentEpk::makeScriptTextPackName(c.scenario), c.name) << c.scenario;
    }
}

TEST(ScriptText, FindSearchesTimelineThenSlotOneThenSlotTwo)
{
    ResidentDataFolder data;
    ResidentEpk resident;
    loadTextPacks(resident);
    resident.requestScriptText("abc");
    waitForSlots(resident);

    // No label: nothing, and nothing queued.
    EXPECT_FALSE(resident.findScriptText(nullptr, "scenario_b"));
    EXPECT_FALSE(resident.findScriptText("", "scenario_b"));
    EXPECT_EQ(resident.textJobManager().inFlight(), 0);
    // The timeline text comes first and needs no scenario; the static text
    // is never searched here.
    EXPECT_EQ(textOf(resident.findScriptText("shared_label", nullptr)), "From the timeline");
    EXPECT_FALSE(resident.findScriptText("title_p1", ""));
    // Slot 1 whatever scenario is asked for, without loading slot 2.
    EXPECT_EQ(textOf(resident.findScriptText("abc_0002", "scenario_b")), "Scenario abc, line two");
    EXPECT_EQ(resident.packs().scenarioText2.countRows(), 0u);
    // Otherwise slot 2, loaded with the named scenario.
    EXPECT_EQ(textOf(resident.findScriptText("b_0001", "scenario_b")), "Scenario b, line one");
    EXPECT_FALSE(resident.findScriptText("no_such_label", "scenario_b"));
    EXPECT_FALSE(resident.findScriptText("b_0001", ""));
}

TEST(ScriptText, LanguageChangeSkipsSlotOne)
{
    ResidentDataFolder data;
    fw::setLanguage(0);
    ResidentEpk resident;
    resident.requestScriptText("abc");
    waitForSlots(resident);
    ASSERT_EQ(textOf(resident.findScriptText("abc_0001", "scenario_b")), "Scenario abc, line one");

    fw::setLanguage(1);
    // Slot 1 holds the label but for another language: slot 2 is asked, and
    // scenario_b does not have it.
    EXPECT_FALSE(resident.findScriptText("abc_0001", "scenario_b"));
    EXPECT_EQ(textOf(resident.findScriptText("abc_0001", "abc")), "Scenario abc, line one");
    // The same scenario under the new language is loaded again.
    resident.requestScriptText("abc");
    EXPECT_GT(resident.textJobManager().inFlight(), 0);
    waitForSlots(resident);
    resident.requestScriptText("abc");
    EXPECT_EQ(resident.textJobManager().inFlight(), 0);
}

TEST(ScriptText, RequestsQueueOnlyWhatTheSlotDoesNotHold)
{
    ResidentDataFolder data;
    CapturingSink log;
    ResidentEpk resident;

    // A missing file: both lines once; the slot still names the scenario, so
    // the same request is not retried.
    resident.requestScriptText("missing");
    waitForSlots(resident);
    const std::string missingPath = data.epkPath(ResidentEpk::makeScriptTextPackName("missing"));
    EXPECT_EQ(countLines(log, "[ERROR] epk file not found: " + missingPath), 1);
    EXPECT_EQ(countLines(log, "ERROR: LoadEpkText [missing]"), 1);
    log.clear();
    resident.requestScriptText("missing");
    EXPECT_EQ(resident.textJobManager().inFlight(), 0);
    resident.requestOtherScriptText("missing");
    waitForSlots(resident);
    EXPECT_EQ(countLines(log, "ERROR: LoadEpkText2 [missing]"), 1);
    EXPECT_EQ(countLines(log, "ERROR: LoadEpkText [missing]"), 0);

    // A reload of the scenario in slot 1 loads it again; of another scenario
    // it is a plain request.
    resident.requestScriptText("abc");
    waitForSlots(resident);
    resident.requestScriptText("abc");
    EXPECT_EQ(resident.textJobManager().inFlight(), 0);
    resident.reloadScriptText("abc");
    EXPECT_GT(resident.textJobManager().inFlight(), 0);
    waitForSlots(resident);
    EXPECT_EQ(resident.packs().scenarioText1.countRows(), 3u);
    resident.reloadScriptText("scenario_b");
    waitForSlots(resident);
    EXPECT_EQ(resident.packs().scenarioText1.countRows(), 2u);
    resident.requestScriptText("scenario_b");
    EXPECT_EQ(resident.textJobManager().inFlight(), 0);
}

// The worker writes a slot's scenario and language while this thread asks
// for loads and looks labels up (the ThreadSanitizer build runs this suite).
TEST(ScriptText, RequestsAndLookUpsDuringLoadsShareTheSlotState)
{
    ResidentDataFolder data;
    ResidentEpk resident;
    const char* const scenarios[] = {"abc", "scenario_b"};
    for (int round = 0; round < 20; ++round) {
        resident.requestScriptText(scenarios[round % 2]);
        resident.requestOtherScriptText(scenarios[round % 2]);
        resident.findScriptText("abc_0001", nullptr);
        resident.textJobManager().update();
    }
    waitForSlots(resident);
    // Which of the two the slot ends with depends on when each request
    // compared it; a request after the loads settles it.
    resident.requestScriptText("abc");
    waitForSlots(resident);
    EXPECT_EQ(textOf(resident.findScriptText("abc_0001", nullptr)), "Scenario abc, line one");
    EXPECT_FALSE(resident.findScriptText("b_0001", nullptr));
}

// A job that holds the text worker until released.
class BlockingJob {
public:
    void run()
    {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, kSlotWait, [this] { return release_; });
    }
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

TEST(ScriptText, FindGivesUpWhenTheSlotLoadTakesTooLong)
{
    ResidentDataFolder data;
    CapturingSink log;
    BlockingJob blocker; // outlives the worker that runs it
    ResidentEpk resident;
    resident.textJobManager().addJob([&blocker](const JobManager::JobStartInfo&) { blocker.run(); });

    EXPECT_FALSE(resident.findScriptText("b_0001", "scenario_b", std::chrono::milliseconds(50)));
    EXPECT_TRUE(log.contains("<JobManager::waitAll> 'LoadScriptTextEpk' gave up"));

    blocker.release();
    waitForSlots(resident);
    EXPECT_EQ(textOf(resident.findScriptText("b_0001", "scenario_b")), "Scenario b, line one");
}

// Debug mode, a main-thread job manager and the scenario hook for one test.
class ReloadScope {
public:
    ReloadScope() : previousManager_(fw::frame::mainFrameJobManager()), previousDebugMode_(fw::isDebugMode())
    {
        fw::frame::setMainFrameJobManager(mainJobs_);
    }
    ~ReloadScope()
    {
        ResidentEpk::setScenarioReloadHook({});
        fw::frame::setMainFrameJobManager(previousManager_);
        JobManager::destroyInstance(mainJobs_);
        fw::setDebugMode(previousDebugMode_);
    }
    ReloadScope(const ReloadScope&) = delete;
    ReloadScope& operator=(const ReloadScope&) = delete;

    JobManager& mainJobs() { return *mainJobs_; }

private:
    JobManager* mainJobs_ = JobManager::createAndStart("test_main", 0);
    JobManager* previousManager_;
    bool previousDebugMode_;
};

TEST(ScriptText, ReloadedTextRestartsTheScenarioOnTheMainThread)
{
    ResidentDataFolder data;
    ReloadScope scope;
    ResidentEpk resident;
    std::atomic<int> calls{0};
    std::thread::id calledOn;
    ResidentEpk::setScenarioReloadHook([&] {
        calledOn = std::this_thread::get_id();
        ++calls;
    });
    const auto reloadFromMonitorThread = [&resident] {
        std::thread monitor([&resident] { resident.onScriptTextReloaded("x", resident.packs().scenarioText1); });
        monitor.join();
    };

    fw::setDebugMode(false);
    reloadFromMonitorThread();
    EXPECT_EQ(scope.mainJobs().inFlight(), 0);

    fw::setDebugMode(true);
    reloadFromMonitorThread();
    EXPECT_EQ(calls.load(), 0);
    scope.mainJobs().update();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST(ScriptText, SlotsRegisterWithTheMonitorOnlyInDebugMode)
{
    ResidentDataFolder data;
    ReloadScope scope;
    struct MonitorScope {
        ~MonitorScope() { fw::db::DatabasePackUpdateMonitor::destroy(); }
        fw::db::DatabasePackUpdateMonitor* monitor = fw::db::DatabasePackUpdateMonitor::create();
    } monitorScope;
    fw::db::DatabasePackUpdateMonitor* monitor = monitorScope.monitor;
    ResidentEpk resident;

    fw::setDebugMode(false);
    resident.requestScriptText("abc");
    waitForSlots(resident);
    EXPECT_TRUE(monitor->watchedNames().empty());

    fw::setDebugMode(true);
    resident.requestOtherScriptText("scenario_b");
    waitForSlots(resident);
    const std::vector<std::string> expected = {data.epkPath(ResidentEpk::makeScriptTextPackName("scenario_b"))};
    EXPECT_EQ(monitor->watchedNames(), expected);
}

} // namespace
} // namespace dravel::test::resident
