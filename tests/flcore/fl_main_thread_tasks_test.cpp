// The main-thread task queue: dispatches in post order, what is posted
// during a run (by a listener or by a worker) waits for the next run, and
// tasks left at destruction are dropped with their references.
#include "dravel/flcore/fl_main_thread_tasks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../fl/FlEventLog.h"

namespace dravel::test {
namespace {

using fl::FLString;
using fl::flash::events::FLEventDispatcher_impl;
using flcore::fl_main_thread_tasks;
using flcore::fl_make_shared;
using flcore::fl_shared_ptr;

// Posts target and event pairs to a task queue and reads from an event log which listeners ran,
// and when. A run dispatches on the calling thread and takes just the tasks that were queued when
// it began; later posts, from a listener or another thread, stay for the next run. A queued task
// shares ownership of its target and event until it is dispatched or the queue is destroyed.
TEST(FlTasks, PostOrderAndListenerPostsWaitForNextRun)
{
    FlEventLog log;
    fl_main_thread_tasks tasks;
    const auto target = fl_make_shared<FLEventDispatcher_impl>();
    for (const char* type : {"a", "b", "c"}) listen(*target, FLString(type), log.listener(type));
    listen(*target, FLString("b"),
           log.listener("b posts", [&](FlEvent&) { tasks.postMainThreadTask(target, makeEvent(FLString("a"))); }));
    for (const char* type : {"a", "b", "c"}) tasks.postMainThreadTask(target, makeEvent(FLString(type)));
    tasks.runMainThreadTasks();
    EXPECT_EQ(log.names(), (std::vector<std::string>{"a", "b", "b posts", "c"}));
    log.heard.clear();
    tasks.runMainThreadTasks();
    EXPECT_EQ(log.names(), std::vector<std::string>{"a"});
    // The log is not cleared before this run, so an unchanged list proves that the reposted task
    // was dispatched once and then removed.
    tasks.runMainThreadTasks();
    EXPECT_EQ(log.names(), std::vector<std::string>{"a"});
}

TEST(FlTasks, PostedFromWorkerNextRun)
{
    // The first task's listener lets a worker post while the run is
    // dispatching and waits until it has; both waits have deadlines.
    constexpr auto kDeadline = std::chrono::seconds(10);
    std::mutex lock;
    std::condition_variable changed;
    bool dispatching = false;
    bool posted = false;
    bool postedInTime = false;
    FlEventLog log;
    fl_main_thread_tasks tasks;
    const auto target = fl_make_shared<FLEventDispatcher_impl>();
    listen(*target, FLString("first"), log.listener("first", [&](FlEvent&) {
        std::unique_lock hold(lock);
        dispatching = true;
        changed.notify_all();
        // The wait gives up the mutex, which lets the worker set its flag. The listener is running
        // inside runMainThreadTasks here, so a queue that blocked posts while dispatching would
        // let the deadline pass and leave postedInTime false.
        postedInTime = changed.wait_for(hold, kDeadline, [&] { return posted; });
    }));
    listen(*target, FLString("worker"), log.listener("worker"));
    tasks.postMainThreadTask(target, makeEvent(FLString("first")));

    std::thread worker([&] {
        std::unique_lock hold(lock);
        // The predicate is tested before waiting, so a notification sent before the worker got
        // here is not lost.
        if (!changed.wait_for(hold, kDeadline, [&] { return dispatching; })) return;
        // The post is made without the test's mutex, which is taken again just for the flag.
        hold.unlock();
        tasks.postMainThreadTask(target, makeEvent(FLString("worker")));
        hold.lock();
        posted = true;
        changed.notify_all();
    });
    tasks.runMainThreadTasks();
    worker.join();
    ASSERT_TRUE(postedInTime) << "the worker did not post during the run";
    EXPECT_EQ(log.names(), std::vector<std::string>{"first"});
    tasks.runMainThreadTasks();
    // The extra run shows that the worker's event is heard once.
    tasks.runMainThreadTasks();
    EXPECT_EQ(log.names(), (std::vector<std::string>{"first", "worker"}));
}

TEST(FlTasks, LeftTasksAreDroppedWithTheirReferences)
{
    FlEventLog log;
    const auto target = fl_make_shared<FLEventDispatcher_impl>();
    const fl_shared_ptr<FlEvent> event = makeEvent(FLString("late"));
    listen(*target, event->type(), log.listener("late"));
    {
        fl_main_thread_tasks tasks;
        tasks.postMainThreadTask(target, event);
        tasks.postMainThreadTask(target, event);
        // One reference is the test's own and each of the two queued tasks holds another, even
        // though both carry the same target and event.
        EXPECT_EQ(target.use_count(), 3);
    }
    // Leaving the scope destroyed the queue. Nothing was heard, and both counts are back to the
    // test's single reference.
    EXPECT_TRUE(log.heard.empty());
    EXPECT_EQ(target.use_count(), 1);
    EXPECT_EQ(event.use_count(), 1);
}

} // namespace
} // namespace dravel::test
