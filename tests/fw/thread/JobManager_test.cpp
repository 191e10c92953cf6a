/*
 * Tests the job manager's life cycle: posting, running, completing, cancelling, waiting and
 * shutting down. Work runs on the manager's workers or, without threads, in update(); completions
 * are delivered on the thread that calls update() or waitAll(). A job therefore passes from queued
 * to done and then to completed, and leaves the table one update later. The tests hold jobs at a
 * gate to freeze them at a chosen point and record events in a locked log to compare their order.
 * Plain variables are used where only completions write, atomics where a worker and the test
 * thread overlap.
 */
#include "dravel/fw/thread/JobManager.h"

#include "dravel/fw/platform/ThreadName.h"

#include "CapturingSink.h"
#include "JobManagerPtr.h"

#include <pthread.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using dravel::fw::thread::JobManager;
using dravel::test::CapturingSink;
using namespace std::chrono_literals;

namespace {

// A gate a job waits at until the test opens it.
class Gate {
public:
    // The flag is set under the lock, so a waiter cannot miss it between its check and its sleep.
    // It stays set, and a job that arrives after the opening passes straight through.
    void open()
    {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        signal_.notify_all();
    }
    void wait()
    {
        // Bounded so that a failed test does not leave a worker stuck for good. A timeout records
        // a failure and leaves this function only; the job that called it carries on.
        std::unique_lock lock(mutex_);
        ASSERT_TRUE(signal_.wait_for(lock, 10s, [this] { return open_; })) << "gate never opened";
    }

private:
    std::mutex mutex_;
    std::condition_variable signal_;
    bool open_ = false;
};

// Events from jobs (any thread) and completions, in the order they happened.
class EventLog {
public:
    // The order of the entries is the order in which threads obtain the lock.
    void add(std::string event)
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::vector<std::string> events() const
    {
        // Hands out a copy, so the caller can search it while jobs go on adding.
        std::lock_guard lock(mutex_);
        return events_;
    }
    bool has(const std::string& event) const
    {
        // events() takes the lock itself. Holding mutex_ here as well would deadlock, as a
        // std::mutex cannot be locked twice by one thread.
        const auto all = events();
        return std::find(all.begin(), all.end(), event) != all.end();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

// Calls update() until `done` holds or ten seconds pass.
template <class Predicate>
bool updateUntil(JobManager& manager, Predicate done)
{
    // The condition is tested before the update, so no extra update runs once it holds. That
    // matters to callers that look at a state the next update would change.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        manager.update();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

using dravel::test::ManagerPtr;

ManagerPtr makeManager(const char* name, int threads)
{
    return ManagerPtr(JobManager::createAndStart(name, threads));
}

} // namespace

TEST(JobManager, IdsStartAtOneAndSkipZero)
{
    ManagerPtr manager = makeManager("ids", 0);
    // An empty function is still a job with an id. Without an update the three stay queued, which
    // the in-flight count of 3 below relies on.
    EXPECT_EQ(manager->addJob({}), 1u);
    EXPECT_EQ(manager->addJob({}), 2u);
    EXPECT_EQ(manager->addJob({}), 3u);
    EXPECT_EQ(manager->status(3), JobManager::Status::Queued);
    // The largest id plus one wraps to 0, which is what a refused job returns, so the sequence
    // goes on at 1.
    EXPECT_EQ(JobManager::idAfter(std::numeric_limits<uint64_t>::max()), 1u);

    manager->close();
    EXPECT_EQ(manager->addJob([](const JobManager::JobStartInfo&) { FAIL() << "ran on a closed manager"; }), 0u);
    EXPECT_EQ(manager->inFlight(), 3);
}

TEST(JobManager, WithoutThreadsJobsRunInUpdateAndCompleteInTheNext)
{
    ManagerPtr manager = makeManager("", 0);
    EventLog log;
    std::vector<JobManager::JobEndInfo> ends;
    const uint64_t id = manager->addJob(
        [&](const JobManager::JobStartInfo& info) {
            EXPECT_EQ(info.manager, manager.get());
            EXPECT_GE(info.waitNs, 0);
            log.add("job " + std::to_string(info.id));
        },
        [&](const JobManager::JobEndInfo& info) { ends.push_back(info); });

    EXPECT_TRUE(log.events().empty()); // posting alone runs nothing
    // The first update runs the work but leaves the completion for the next one, so the job can be
    // seen in its done state in between.
    manager->update();
    EXPECT_EQ(log.events(), std::vector<std::string>{"job 1"});
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(manager->status(id), JobManager::Status::Done);

    manager->update();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].manager, manager.get());
    EXPECT_EQ(ends[0].id, id);
    // Status 3 goes with a normal completion, and stage 2 with a job whose work was started. The
    // cancel test below expects 7 for a cancelled job and stage 1 for one that never left the
    // queue.
    EXPECT_EQ(ends[0].status, 3);
    EXPECT_EQ(ends[0].stage, 2);
    EXPECT_GE(ends[0].waitNs, 0);
    EXPECT_GE(ends[0].runNs, 0);
    EXPECT_GT(ends[0].sinceEndNs, 0);
    EXPECT_EQ(manager->status(id), JobManager::Status::DoneCompleted);
    EXPECT_EQ(manager->inFlight(), 0);

    manager->update(); // completed entries leave the table
    EXPECT_EQ(manager->status(id), JobManager::Status::None);
}

// An after-idle job must not start while any job posted before it is queued,
// running or waiting for its completion.
TEST(JobManager, AfterIdleStartsLast)
{
    // Two workers are needed: one is held at the gate while the other runs the second job.
    ManagerPtr manager = makeManager("afteridle", 2);
    EventLog log;
    Gate gate;
    const uint64_t first = manager->addJob(
        [&](const JobManager::JobStartInfo&) {
            log.add("first started");
            gate.wait();
        },
        [&](const JobManager::JobEndInfo&) { log.add("first completed"); });
    // Posted before the second job and yet expected after it: the after-idle queue waits for the
    // manager to be idle, not for its turn.
    const uint64_t last = manager->post([&](const JobManager::JobStartInfo&) { log.add("last started"); },
                                        [&](const JobManager::JobEndInfo&) { log.add("last completed"); }, {}, {},
                                        JobManager::Queue::AfterIdle, false);
    manager->addJob([&](const JobManager::JobStartInfo&) { log.add("second ran"); });
    EXPECT_EQ(manager->afterIdleCount(), 1);

    ASSERT_TRUE(updateUntil(*manager, [&] { return log.has("first started") && log.has("second ran"); }));
    // Gives the manager twenty chances to start the job too early.
    for (int i = 0; i < 20; ++i) { // the first job is still running
        manager->update();
    }
    EXPECT_FALSE(log.has("last started"));

    gate.open();
    // Finished but not yet completed: still too early.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Polls without calling update(), because an update would deliver the first job's completion
    // and the state between done and completed would be gone.
    while (manager->status(first) != JobManager::Status::Done && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(manager->status(first), JobManager::Status::Done);
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(log.has("last started"));
    ASSERT_TRUE(manager->waitAll());

    const std::vector<std::string> events = log.events();
    // Gives an event's position in the log. An event that was not recorded gets the position past
    // the end and so counts as later than the recorded ones.
    const auto at = [&](const char* event) { return std::find(events.begin(), events.end(), event) - events.begin(); };
    EXPECT_LT(at("first completed"), at("last started"));
    EXPECT_LT(at("second ran"), at("last started"));
    EXPECT_LT(at("last started"), at("last completed"));
    EXPECT_EQ(manager->afterIdleCount(), 0);
    EXPECT_EQ(manager->status(last), JobManager::Status::DoneCompleted);
}

TEST(JobManager, AfterIdleWithoutThreadsRunsInTheUpdateThatCompletesTheRest)
{
    ManagerPtr manager = makeManager("", 0);
    EventLog log;
    manager->addJob([&](const JobManager::JobStartInfo&) { log.add("job"); },
                    [&](const JobManager::JobEndInfo&) { log.add("job completed"); });
    manager->post([&](const JobManager::JobStartInfo&) { log.add("after idle"); }, {}, {}, {},
                  JobManager::Queue::AfterIdle, false);

    manager->update();
    EXPECT_EQ(log.events(), std::vector<std::string>{"job"});
    // This one update delivers the completion, finds nothing else in flight and runs the
    // after-idle job straight away, not one update later.
    manager->update();
    EXPECT_EQ(log.events(), (std::vector<std::string>{"job", "job completed", "after idle"}));
}

TEST(JobManager, CancelAllGivesEachJobTheCompletionForWhereItWas)
{
    // A single worker, so the job held at the gate keeps the second one in the queue.
    ManagerPtr manager = makeManager("cancel", 1);
    Gate gate;
    std::atomic<bool> running = false;
    std::atomic<bool> queuedRan = false;
    std::vector<JobManager::JobEndInfo> cancelled;
    const auto onCancelled = [&](const JobManager::JobEndInfo& info) { cancelled.push_back(info); };
    // The second argument of addJob() is the normal completion and the fourth the cancelled one; a
    // cancelled job must get the fourth alone.
    const auto failOnDone = [](const JobManager::JobEndInfo&) { ADD_FAILURE() << "done completion after cancel"; };

    const uint64_t runningId = manager->addJob(
        [&](const JobManager::JobStartInfo&) {
            running = true;
            gate.wait();
        },
        failOnDone, {}, onCancelled);
    const uint64_t queuedId =
        manager->addJob([&](const JobManager::JobStartInfo&) { queuedRan = true; }, failOnDone, {}, onCancelled);
    ASSERT_TRUE(updateUntil(*manager, [&] { return running.load(); }));

    // Cancel before opening the gate. The other way round, the running job could finish first and
    // be reported as done.
    manager->cancelAll();
    gate.open();
    ASSERT_TRUE(manager->waitAll());

    EXPECT_FALSE(queuedRan);
    ASSERT_EQ(cancelled.size(), 2u);
    for (const JobManager::JobEndInfo& info : cancelled) {
        EXPECT_EQ(info.status, 7);
        // The queued job never ran, so its run time and time since the end are exactly zero. The
        // running one is not interrupted: it finishes its work, has a run time, and is still
        // reported as cancelled.
        if (info.id == queuedId) {
            EXPECT_EQ(info.stage, 1);
            EXPECT_EQ(info.runNs, 0);
            EXPECT_EQ(info.sinceEndNs, 0);
        } else {
            EXPECT_EQ(info.id, runningId);
            EXPECT_EQ(info.stage, 2);
            EXPECT_GT(info.runNs, 0);
        }
    }
}

TEST(JobManager, CancelAllAfterTheWorkFinishedStillGivesTheDoneCompletion)
{
    ManagerPtr manager = makeManager("", 0);
    std::vector<int32_t> statuses;
    const uint64_t id =
        manager->addJob([](const JobManager::JobStartInfo&) {},
                        [&](const JobManager::JobEndInfo& info) { statuses.push_back(info.status); }, {},
                        [&](const JobManager::JobEndInfo& info) { statuses.push_back(info.status); });
    manager->update();
    // The work finished in the update before, so there is nothing left to cancel. The single entry
    // 3 shows that the normal completion ran once and the cancelled one not at all.
    manager->cancelAll();
    manager->update();
    EXPECT_EQ(statuses, std::vector<int32_t>{3});
    EXPECT_EQ(manager->status(id), JobManager::Status::DoneCompleted);
}

TEST(JobManager, WaitAllReturnsAfterEveryCompletionOrGivesUpLogged)
{
    ManagerPtr manager = makeManager("wait", 4);
    std::atomic<int> ran = 0;
    // A plain int is enough, as completions run on this thread inside waitAll(); the jobs
    // themselves count on four workers at once and need the atomic.
    int completed = 0;
    for (int i = 0; i < 20; ++i) {
        manager->addJob([&](const JobManager::JobStartInfo&) { ++ran; },
                        [&](const JobManager::JobEndInfo&) { ++completed; });
    }
    EXPECT_TRUE(manager->waitAll());
    EXPECT_EQ(ran, 20);
    EXPECT_EQ(completed, 20);
    EXPECT_EQ(manager->inFlight(), 0);

    Gate gate;
    manager->addJob([&](const JobManager::JobStartInfo&) { gate.wait(); });
    CapturingSink capture;
    // Giving up leaves the job in place: once the gate is open, the same manager can be waited for
    // again and succeeds.
    EXPECT_FALSE(manager->waitAll(150ms));
    EXPECT_TRUE(capture.contains("<JobManager::waitAll> 'wait' gave up after"));
    gate.open();
    EXPECT_TRUE(manager->waitAll());
}

TEST(JobManager, SlowJoinIsLogged)
{
    // A raw pointer, because the test destroys the manager itself and checks that the call sets
    // the pointer to null.
    JobManager* manager = JobManager::createAndStart("slow", 1);
    std::atomic<bool> started = false;
    manager->addJob([&](const JobManager::JobStartInfo& info) {
        started = true;
        // The join cancels the running job before it starts its clock, so the
        // job's last 300 ms fall inside the join however late it begins.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The job watches its own status to learn that the join has begun.
        while (info.manager->status(info.id) != JobManager::Status::Cancelled) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the join never cancelled the job";
            std::this_thread::sleep_for(1ms);
        }
        std::this_thread::sleep_for(300ms);
    });
    // The job must be running before the manager is destroyed; one still in the queue would be
    // cancelled without running and the join would be quick.
    while (!started) {
        std::this_thread::yield();
    }
    CapturingSink capture;
    JobManager::destroyInstance(manager);
    EXPECT_EQ(manager, nullptr);

    const auto texts = capture.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("<JobManager::ThreadPool::join> ", 0), 0u) << texts[0];
    // The prefix is 31 characters long, so the number begins at index 31, and stod ignores the
    // text after it. The limit of 250 leaves 50 ms of slack below the 300 the job sleeps.
    EXPECT_GE(std::stod(texts[0].substr(31)), 250.0);
}

TEST(JobManager, WorkersTakeTheManagerName)
{
    struct Case {
        const char* managerName;
        const char* systemName;
    };
    // The system keeps 15 characters and a NUL. The 17 letters of "dravel.jobmanager", used for an
    // empty name, are cut to "dravel.jobmanag", while "mth_invoke" fits whole.
    const Case cases[] = {
        {"mth_invoke", "mth_invoke"},
        {"", "dravel.jobmanag"},
        {"DatabasePackUpdateMonitor", "DatabasePackUpd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.managerName);
        ManagerPtr manager = makeManager(c.managerName, 1);
        std::string seen;
        std::string full;
        manager->addJob([&](const JobManager::JobStartInfo&) {
            char name[16] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            seen = name;
            full = dravel::fw::platform::currentThreadName();
        });
        // The worker writes both strings, so they may be read only after this wait.
        ASSERT_TRUE(manager->waitAll());
        EXPECT_EQ(seen, c.systemName);
        // The platform layer still knows the name in full, including the part the system cut off.
        EXPECT_EQ(full, *c.managerName ? c.managerName : "dravel.jobmanager");
    }
}
