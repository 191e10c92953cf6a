// The URL loader manager: every queued loader posted in the frame it was
// queued, four HTTP transfers at a time, finished loads retired and released
// a frame later, and dispose stopping everything without another event.
#include "dravel/flcore/fl_url_loader_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "../fl/flash/net/FlLoaderHarness.h"
#include "HttpTestServer.h"

namespace dravel::test {
namespace {

// Holds every request's answer until the test opens it, and counts the
// requests that wait.
class AnswerGate {
public:
    // Runs on the server's side, once for each request. The count goes up before the wait and
    // never down again, so it is the total of requests that arrived, including those already
    // answered.
    HttpTestResponse wait()
    {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        // The deadline bounds the wait, so a test that fails before opening the gate does not hold
        // the server forever. If the gate is open already, this returns at once.
        changed_.wait_for(lock, FlLoaderRun::kDeadline, [this] { return open_; });
        HttpTestResponse response;
        response.body = "gated";
        return response;
    }
    // Gives false if the deadline passes first. Every arrival wakes it, and it tests for "at
    // least", as more requests may come in between two looks.
    bool waitForWaiting(int count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, FlLoaderRun::kDeadline, [&] { return waiting_ >= count; });
    }
    int waiting()
    {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    // The gate stays open, so requests that come later pass straight through.
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
    bool open_ = false;
};

// Counts loaders whose state has reached 2; a loader that is only queued or posted stays below
// that.
int startedCount(const std::vector<std::unique_ptr<FlRecordedLoader>>& loaders)
{
    return static_cast<int>(std::count_if(loaders.begin(), loaders.end(),
                                          [](const auto& recorded) { return recorded->loader->state() >= 2; }));
}

TEST(FlLoaderManager, SixLoadsFourRunning)
{
    // Declared before the server, whose handler refers to it, so the gate is destroyed after the
    // server.
    AnswerGate gate;
    HttpTestServer server([&](const HttpTestRequest&) { return gate.wait(); });
    FlLoaderRun run;
    std::vector<std::unique_ptr<FlRecordedLoader>> loaders;
    for (int i = 0; i < 6; ++i) {
        loaders.push_back(std::make_unique<FlRecordedLoader>());
        // The cache is off so that each load has to make a request the gate can count.
        loaders.back()->load(server.url("/" + std::to_string(i)), "text", [](FlRequest& r) { r.useCache = false; });
    }
    EXPECT_EQ(run.manager().waitingCount(), 6u);
    // One frame moves all six from waiting to active. Active means posted, not running, which is
    // why six are active while only four reach the server.
    run.frame();
    EXPECT_EQ(run.manager().waitingCount(), 0u);
    EXPECT_EQ(run.manager().activeCount(), 6u);
    ASSERT_TRUE(gate.waitForWaiting(4));
    // Four workers are held by the gate; the other two jobs have not begun.
    run.frame();
    // The extra frame gave a fifth request the chance to show itself; the count still stands at 4.
    EXPECT_EQ(gate.waiting(), 4);
    EXPECT_EQ(startedCount(loaders), 4);
    gate.open();
    ASSERT_TRUE(run.runUntilRetired());
    // The gate's count is a total: the four held requests and the two that began once workers were
    // free.
    EXPECT_EQ(gate.waiting(), 6);
    for (const auto& recorded : loaders) {
        EXPECT_EQ(recorded->milestones(),
                  (std::vector<std::string>{"open", "HttpResponseStatus", "HttpStatus", "complete"}));
        EXPECT_EQ(recorded->loader->data.text.text(), "gated");
    }
}

TEST(FlLoaderManager, RetiredThenReleasedAndTraced)
{
    FlLoaderRun run;
    run.writeDataFile("r.txt", "r");
    FlRecordedLoader loader;
    loader.load("/r.txt");
    ASSERT_TRUE(run.runUntil([&] { return run.manager().completedCount() == 1; }));
    EXPECT_EQ(run.manager().activeCount(), 0u);
    // A local file raises no "HttpResponseStatus", unlike the HTTP loads above.
    EXPECT_EQ(loader.milestones(), (std::vector<std::string>{"open", "HttpStatus", "complete"}));
    // The retired record is dropped at the next frame's start.
    const long heldWhileRetired = loader.loader.use_count();
    run.frame();
    EXPECT_EQ(run.manager().completedCount(), 0u);
    // Compared with the earlier count and not with a fixed number, as other holders of the loader
    // are not this test's concern.
    EXPECT_LT(loader.loader.use_count(), heldWhileRetired);
    // Queued after a frame's update, posted in the next one; none waits longer.
    loader.load("/r.txt");
    EXPECT_EQ(run.manager().waitingCount(), 1u);
    run.frame();
    EXPECT_EQ(run.manager().waitingCount(), 0u);
    ASSERT_TRUE(run.runUntilRetired());
}

TEST(FlLoaderManager, TracesItsLife)
{
    const ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    const CapturingSink log;
    // The streams have to exist before the manager is built and outlast it, hence the inner scope:
    // its end writes the "Finalized" line while they are still there.
    fl::createTraceStreams();
    {
        const flcore::fl_url_loader_manager_impl manager;
    }
    fl::destroyTraceStreams();
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"Initialized fl_url_loader_manager\n", "Finalized fl_url_loader_manager\n"}));
}

TEST(FlLoaderManager, DisposeAbortsSilently)
{
    AnswerGate gate;
    HttpTestServer server([&](const HttpTestRequest&) { return gate.wait(); });
    FlLoaderRun run;
    run.writeDataFile("q.txt", "q");
    FlRecordedLoader inFlight;
    inFlight.load(server.url("/held"), "text", [](FlRequest& r) { r.useCache = false; });
    // Posts the held load alone. The two loaders queued after this frame get no further frame
    // before dispose(), so they stand for loads that were never posted.
    run.frame();
    ASSERT_TRUE(gate.waitForWaiting(1));
    FlRecordedLoader waitingHttp;
    waitingHttp.load(server.url("/never"));
    FlRecordedLoader waitingLocal;
    waitingLocal.load("/q.txt");

    run.manager().dispose();
    EXPECT_EQ(run.manager().waitingCount(), 0u);
    // Dispose only asks the running transfer to stop. It is still held by the gate, so
    // collectForShutdown() answers false until the worker has come back.
    EXPECT_TRUE(inFlight.loader->abortRequested());
    EXPECT_FALSE(run.manager().collectForShutdown());
    gate.open();
    ASSERT_TRUE(run.runUntil([&] { return run.manager().collectForShutdown(); }));
    run.frame();
    EXPECT_TRUE(inFlight.events().empty());
    // The aborted loader does reach state 8, but without raising an event and without taking over
    // the "gated" answer.
    EXPECT_EQ(inFlight.loader->state(), 8);
    EXPECT_TRUE(inFlight.loader->data.text.isNull());
    for (const FlRecordedLoader* never : {&waitingHttp, &waitingLocal}) {
        EXPECT_TRUE(never->events().empty());
        // State 1 is that of a loader queued and never posted; dispose() emptied the queue and
        // left it as it was.
        EXPECT_EQ(never->loader->state(), 1);
    }
    // Only "/held" arrived; the queued HTTP load never reached the server.
    EXPECT_EQ(server.requests().size(), 1u);
}

} // namespace
} // namespace dravel::test
