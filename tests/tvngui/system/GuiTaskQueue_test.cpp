#include "../../../tvngui/src/system/GuiTaskQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CapturingSink.h"

namespace {

using tvn::gui::GuiTaskQueue;

// Posts from a thread that does not own the queue and returns the key.
int postFromWorker(GuiTaskQueue& queue, GuiTaskQueue::Task task)
{
    int key = -1;
    std::thread worker([&] { key = queue.post(std::move(task)); });
    worker.join();
    return key;
}

TEST(GuiTaskQueue, OwnerPostRunsAtOnce)
{
    GuiTaskQueue queue;
    bool ran = false;
    EXPECT_EQ(queue.post([&] { ran = true; }), 0);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(queue.hasPending());
    EXPECT_FALSE(queue.isQueued(0));
}

// An empty task would throw where it runs: it is refused on every thread,
// with an error line, and nothing is queued.
TEST(GuiTaskQueue, EmptyTaskRefused)
{
    dravel::test::CapturingSink log;
    GuiTaskQueue queue;
    EXPECT_EQ(queue.post(nullptr), 0);
    EXPECT_EQ(postFromWorker(queue, GuiTaskQueue::Task()), 0);
    EXPECT_FALSE(queue.hasPending());
    EXPECT_EQ(log.texts().size(), 2u);
    EXPECT_TRUE(log.contains("[tvngui] GuiTaskQueue::post: empty task refused"));
    EXPECT_NO_THROW(queue.runPending());
    // The refused posts drew no key.
    EXPECT_EQ(postFromWorker(queue, [] {}), 0x40000001);
}

TEST(GuiTaskQueue, ForeignKeysFrom0x40000001)
{
    GuiTaskQueue queue;
    std::vector<std::string> ran;
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> keys;
    for (const char* name : {"a", "b", "c"}) {
        keys.push_back(postFromWorker(queue, [&ran, &main, name] {
            EXPECT_EQ(std::this_thread::get_id(), main);
            ran.emplace_back(name);
        }));
    }
    EXPECT_EQ(keys, (std::vector<int>{0x40000001, 0x40000002, 0x40000003}));
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(queue.hasPending());
    EXPECT_TRUE(queue.isQueued(0x40000002));
    EXPECT_FALSE(queue.isQueued(0x40000004));

    queue.runPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(queue.hasPending());
    EXPECT_FALSE(queue.isQueued(0x40000001));
    queue.runPending();
    EXPECT_EQ(ran.size(), 3u);
}

TEST(GuiTaskQueue, CancelRemovesOnlyThatTask)
{
    GuiTaskQueue queue;
    std::string ran;
    const int first = postFromWorker(queue, [&] { ran += "1"; });
    const int second = postFromWorker(queue, [&] { ran += "2"; });
    const int third = postFromWorker(queue, [&] { ran += "3"; });
    queue.cancel(second);
    queue.cancel(0x40000099); // not queued: nothing changes
    queue.cancel(0);
    EXPECT_TRUE(queue.isQueued(first));
    EXPECT_FALSE(queue.isQueued(second));
    EXPECT_TRUE(queue.isQueued(third));
    queue.runPending();
    EXPECT_EQ(ran, "13");
}

// The lock is not held while tasks run: a task may use its own queue, posts
// from the owner run at once and posts from elsewhere wait for the next drain.
TEST(GuiTaskQueue, TasksUseTheQueueWhileItDrains)
{
    GuiTaskQueue queue;
    std::string ran;
    int laterKey = 0;
    postFromWorker(queue, [&] {
        ran += "outer;";
        EXPECT_FALSE(queue.hasPending()); // everything was moved out before running
        EXPECT_EQ(queue.post([&] { ran += "inline;"; }), 0);
        laterKey = postFromWorker(queue, [&] { ran += "later;"; });
        queue.cancel(postFromWorker(queue, [&] { ran += "dropped;"; }));
        EXPECT_TRUE(queue.isQueued(laterKey));
    });
    postFromWorker(queue, [&] { ran += "second;"; });

    queue.runPending();
    EXPECT_EQ(ran, "outer;inline;second;");
    EXPECT_TRUE(queue.isQueued(laterKey));
    queue.runPending();
    EXPECT_EQ(ran, "outer;inline;second;later;");
    EXPECT_FALSE(queue.hasPending());
}

TEST(GuiTaskQueue, DrainingThreadBecomesOwner)
{
    std::unique_ptr<GuiTaskQueue> queue;
    std::thread maker([&] { queue = std::make_unique<GuiTaskQueue>(); });
    maker.join();

    bool ran = false;
    EXPECT_NE(queue->post([&] { ran = true; }), 0);
    EXPECT_FALSE(ran);
    queue->runPending();
    EXPECT_TRUE(ran);
    EXPECT_EQ(queue->post([] {}), 0);
}

TEST(GuiTaskQueue, DestructionDropsQueuedTasksUnrun)
{
    auto token = std::make_shared<int>(0);
    bool ran = false;
    {
        GuiTaskQueue queue;
        postFromWorker(queue, [token, &ran] { ran = true; });
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(token.use_count(), 1);
}

} // namespace
