// The worker's queue: 15 codes wait, a 16th is dropped but still wakes the
// worker, codes come out in order, and a waiting worker is woken by a push.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <vector>

#include "../../../purchase/src/common/session/TaskQueue.h"

namespace dravel::test::session {
namespace {

using purchase::session::TaskQueue;

// TaskQueue::wait bounded by 10 s: 1 when a code was taken, 0 when the wait
// ended with none, -1 (and a push that frees the worker) when it never ended.
int waitWithin(TaskQueue& queue, std::atomic<bool>& busy, int& code)
{
    std::future<bool> waited = std::async(std::launch::async, [&] { return queue.wait(code, busy); });
    if (waited.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        queue.push(-1);
        waited.wait();
        return -1;
    }
    return waited.get() ? 1 : 0;
}

TEST(SessionQueue, FifteenWaitAndADroppedTaskStillPosts)
{
    TaskQueue queue;
    std::vector<bool> stored;
    for (int code = 100; code < 117; ++code) {
        stored.push_back(queue.push(code));
    }
    std::vector<bool> expected(17, true);
    expected[15] = expected[16] = false;
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(queue.count(), 15);
    std::atomic<bool> busy{false};
    for (int code = 100; code < 115; ++code) {
        int taken = -1;
        ASSERT_EQ(waitWithin(queue, busy, taken), 1);
        EXPECT_EQ(taken, code);
        EXPECT_TRUE(busy.load());
    }
    // The two dropped pushes posted too: the worker wakes and finds nothing.
    for (int post = 0; post < 2; ++post) {
        int taken = -1;
        EXPECT_EQ(waitWithin(queue, busy, taken), 0);
    }
    EXPECT_EQ(queue.count(), 0);
    // The slots go round.
    EXPECT_TRUE(queue.push(7));
    int taken = -1;
    ASSERT_EQ(waitWithin(queue, busy, taken), 1);
    EXPECT_EQ(taken, 7);
}

TEST(SessionQueue, APushWakesTheWaitingWorker)
{
    TaskQueue queue;
    std::atomic<bool> busy{false};
    std::future<int> worker = std::async(std::launch::async, [&] {
        int code = -1;
        return queue.wait(code, busy) ? code : -2;
    });
    EXPECT_EQ(worker.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    EXPECT_FALSE(busy.load());
    queue.push(5);
    ASSERT_EQ(worker.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(worker.get(), 5);
    EXPECT_TRUE(busy.load());
}

} // namespace
} // namespace dravel::test::session
