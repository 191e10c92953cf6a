/*
 * Exercises calls handed to a job manager by a thread that then blocks until they have run. A
 * manager with workers runs the call on one of them; a manager without threads runs it in
 * update(), so another thread has to keep calling that. Where the caller is itself the thread that
 * would do the work, the call runs inline. A false result means the call did not run, whether it
 * timed out, was cancelled or met a closed manager. The last tests cover the static entry points,
 * which depend on a manager being registered for the root frame.
 */
#include "dravel/fw/thread/MainFrameJobs.h"
#include "dravel/fw/thread/JobManager.h"

#include "CapturingSink.h"
#include "JobManagerPtr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using dravel::fw::thread::JobManager;
using dravel::test::CapturingSink;
using namespace std::chrono_literals;

namespace frame = dravel::fw::frame;

namespace {

using dravel::test::ManagerPtr;

// Registers a manager as the root frame's for one test.
class ScopedMainFrameJobs {
public:
    // Declare it after the manager it registers: it is then destroyed first, and the root frame
    // does not keep a pointer to a destroyed manager.
    explicit ScopedMainFrameJobs(JobManager* manager) { frame::setMainFrameJobManager(manager); }
    ~ScopedMainFrameJobs() { frame::setMainFrameJobManager(nullptr); }
};

} // namespace

TEST(JobManagerInvoke, WaitsForAWorkerToRunTheCall)
{
    ManagerPtr manager(JobManager::createAndStart("invoke", 2));
    std::thread::id ranOn;
    EXPECT_TRUE(manager->invokeAndWait([&] {
        // The delay makes a missing wait show up, since the caller would then most likely read the
        // id before it is set.
        std::this_thread::sleep_for(20ms);
        ranOn = std::this_thread::get_id();
    }));
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(JobManagerInvoke, RunsAtOnceWhereWaitingWouldNeverEnd)
{
    // From one of the manager's own workers.
    ManagerPtr pooled(JobManager::createAndStart("invoke", 1));
    std::atomic<bool> nestedRanInline = false;
    // The only worker is busy with this job, so a queued nested call would find no thread to run
    // it. The one-second limit turns such a deadlock into a failed check.
    pooled->addJob([&](const JobManager::JobStartInfo&) {
        const auto worker = std::this_thread::get_id();
        pooled->invokeAndWait([&] { nestedRanInline = std::this_thread::get_id() == worker; }, 1s);
    });
    ASSERT_TRUE(pooled->waitAll());
    EXPECT_TRUE(nestedRanInline);

    // From the update thread of a manager without threads.
    ManagerPtr inline_(JobManager::createAndStart("", 0));
    // The first update() makes this the manager's update thread, which is what allows the call
    // below to run inline.
    inline_->update();
    bool ran = false;
    EXPECT_TRUE(inline_->invokeAndWait([&] { ran = true; }, 1s));
    EXPECT_TRUE(ran);
}

TEST(JobManagerInvoke, AnotherThreadWaitsForTheUpdateThread)
{
    ManagerPtr manager(JobManager::createAndStart("", 0));
    manager->update();
    std::atomic<bool> ran = false;
    std::atomic<bool> returned = false;
    std::thread caller([&] {
        EXPECT_TRUE(manager->invokeAndWait([&] { ran = true; }));
        returned = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // This thread plays the update thread: the caller stays blocked until one of these updates
    // runs its call.
    while (!returned && std::chrono::steady_clock::now() < deadline) {
        manager->update();
        std::this_thread::sleep_for(1ms);
    }
    caller.join();
    EXPECT_TRUE(ran);
}

TEST(JobManagerInvoke, ReportsCallsThatCannotRun)
{
    ManagerPtr manager(JobManager::createAndStart("", 0));
    CapturingSink capture;
    std::atomic<bool> ran = false;

    // Nobody calls update(): the wait times out and the call is withdrawn.
    std::thread caller([&] { EXPECT_FALSE(manager->invokeAndWait([&] { ran = true; }, 50ms)); });
    caller.join();
    EXPECT_TRUE(capture.contains("<JobManager::postAndWait> '' gave up after 50 ms"));
    // A withdrawn call must stay withdrawn even when updates resume, because its caller has
    // already moved on and the objects it captured may be gone.
    manager->update();
    EXPECT_FALSE(ran);

    // Cancelled before it ran.
    std::atomic<bool> cancelledReturned = false;
    std::thread cancelledCaller([&] {
        EXPECT_FALSE(manager->invokeAndWait([&] { ran = true; }));
        cancelledReturned = true;
    });
    while (manager->inFlight() < 2) { // the withdrawn call is still in flight
        std::this_thread::sleep_for(1ms);
    }
    // Comes after the second call is known to be queued; cancelling earlier would miss it and
    // leave its caller waiting.
    manager->cancelAll();
    while (!cancelledReturned) {
        manager->update();
        std::this_thread::sleep_for(1ms);
    }
    cancelledCaller.join();
    EXPECT_FALSE(ran);

    manager->close();
    // Refused for being closed, not for running out of its second.
    std::thread([&] { EXPECT_FALSE(manager->invokeAndWait([&] { ran = true; }, 1s)); }).join();
    EXPECT_TRUE(capture.contains("<JobManager::postAndWait> '' is closed"));
    EXPECT_FALSE(ran);
}

TEST(MainFrameJobs, OperationsNeedTheRootFrameManager)
{
    CapturingSink capture;
    bool ran = false;
    // Relies on no manager being registered, which holds because the scoped registration clears
    // the pointer at the end of each test that uses it.
    EXPECT_FALSE(JobManager::postAndWait([&] { ran = true; }));
    EXPECT_FALSE(frame::openWithShellAsync("https://example.com/"));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(capture.contains("<JobManager::postAndWait> the root frame has no job manager"));
    EXPECT_FALSE(frame::postWindowChange({}, [](const frame::WindowStateRecord&) {}));
    EXPECT_TRUE(capture.contains("<postWindowChange> not applied"));

    ManagerPtr manager(JobManager::createAndStart("mth_invoke", 1));
    ScopedMainFrameJobs registered(manager.get());
    EXPECT_TRUE(JobManager::postAndWait([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(MainFrameJobs, OpenWithShellAcceptsOnlyHttpsUrls)
{
    ManagerPtr manager(JobManager::createAndStart("", 0));
    ScopedMainFrameJobs registered(manager.get());
    CapturingSink capture;

    // The last entry contains an https address but does not begin with it, so the scheme has to be
    // checked at the start of the text.
    for (const char* refused : {"file:///etc/passwd", "/usr/bin/xterm", "http://example.com/", "-e https://x"}) {
        EXPECT_FALSE(frame::openWithShellAsync(refused)) << refused;
    }
    EXPECT_EQ(manager->inFlight(), 0);
    // Refusals may be logged, but without the text that was refused.
    for (const auto& text : capture.texts()) {
        EXPECT_EQ(text.find("passwd"), std::string::npos) << "refused text was logged: " << text;
    }

    // Accepted and queued; cancelled here so no browser is started.
    EXPECT_TRUE(frame::openWithShellAsync("https://example.com/news?id=3"));
    EXPECT_EQ(manager->inFlight(), 1);
    // Must come before any update: without threads the job would run there and open the browser.
    // waitAll() does its own updating, so the cancelled job is finished off without a separate
    // loop.
    manager->cancelAll();
    EXPECT_TRUE(manager->waitAll());
}
