/*
 * Checks the semaphore with real threads: waiters bump an atomic counter after each return from
 * wait, and the main thread joins them before reading the final count, so a lost wake-up hangs the
 * test rather than failing an expectation.
 */
#include "dravel/fw/thread/Semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using dravel::fw::thread::Semaphore;

TEST(Semaphore, EachPostReleasesOneWait)
{
    Semaphore signal;
    std::atomic<int> passed{0};
    std::thread waiter([&] {
        for (int i = 0; i < 3; ++i) {
            signal.wait();
            ++passed;
        }
    });
    // These posts may run before the waiter reaches its first wait, so they have to be counted; a
    // forgotten one would leave join blocked.
    signal.postIfOpen();
    signal.postIfOpen();
    signal.postIfOpen();
    waiter.join();
    EXPECT_EQ(passed.load(), 3);
}

TEST(Semaphore, CloseWakesEveryWaiterAndStaysClosed)
{
    Semaphore signal;
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            signal.wait();
            ++woken;
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(woken.load(), 0) << "nothing posted yet";
    signal.close();
    for (std::thread& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(woken.load(), 3);
    signal.postIfOpen();
    EXPECT_TRUE(signal.isClosed()) << "a post does not reopen it";
    signal.wait(); // returns at once
}

} // namespace
