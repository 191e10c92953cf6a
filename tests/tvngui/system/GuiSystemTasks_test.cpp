// The GUI system's two task queues as the texture loaders use them: work
// posted from any thread runs on the GUI thread, once, unless cancelled.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "tvn/gui/GuiSystem.h"

namespace {

using tvn::gui::GuiSystem;

constexpr std::uint32_t kFirstQueuedKey = 0x40000001;

// Made on the test's thread, which thereby owns both queues.
struct SystemOnThisThread {
    GuiSystem* system = GuiSystem::getInstance(1);
    ~SystemOnThisThread() { GuiSystem::destroyInstance(); }
};

// What one worker posted: queue 0 takes most posts and is drained while the
// workers still post; queue 1 is drained by update only after they are done,
// so the cancels made there always reach a queued task.
struct WorkerPosts {
    std::vector<std::uint32_t> mainKeys;
    std::vector<std::uint32_t> lateKeys;
    std::vector<int> cancelled; // task indexes
};

TEST(GuiSystem, TasksFromWorkersRunOnMainOnce)
{
    constexpr int kWorkers = 4;
    constexpr int kPostsPerWorker = 10000;
    constexpr int kTasks = kWorkers * kPostsPerWorker;

    SystemOnThisThread guard;
    GuiSystem& system = *guard.system;
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::atomic<int>> runs(kTasks);
    std::atomic<int> offMainRuns{0};
    auto taskFor = [&](int index) {
        return [&, index] {
            if (std::this_thread::get_id() != main) {
                ++offMainRuns;
            }
            ++runs[static_cast<size_t>(index)];
        };
    };

    std::vector<WorkerPosts> posts(kWorkers);
    std::atomic<int> working{kWorkers};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            WorkerPosts& mine = posts[static_cast<size_t>(w)];
            for (int i = 0; i < kPostsPerWorker; ++i) {
                const int index = w * kPostsPerWorker + i;
                if (i % 10 != 0) {
                    mine.mainKeys.push_back(system.postTask(0, taskFor(index)));
                    continue;
                }
                const std::uint32_t key = system.postTask(1, taskFor(index));
                mine.lateKeys.push_back(key);
                if (i % 20 == 0) {
                    system.cancelTask(1, key);
                    mine.cancelled.push_back(index);
                }
            }
            --working;
        });
    }
    while (working > 0) {
        system.runPendingTasks();
    }
    for (auto& worker : workers) {
        worker.join();
    }
    EXPECT_TRUE(system.hasPendingTasks(1)); // queue 1 waits for update
    system.runPendingTasks();
    EXPECT_FALSE(system.hasPendingTasks(0));
    system.update(0.0f);
    EXPECT_FALSE(system.hasPendingTasks(1));

    std::set<std::uint32_t> mainKeys;
    std::set<std::uint32_t> lateKeys;
    std::set<int> cancelled;
    for (const WorkerPosts& mine : posts) {
        mainKeys.insert(mine.mainKeys.begin(), mine.mainKeys.end());
        lateKeys.insert(mine.lateKeys.begin(), mine.lateKeys.end());
        cancelled.insert(mine.cancelled.begin(), mine.cancelled.end());
    }
    // Unique within each queue, and never the key of a task run at once.
    EXPECT_EQ(mainKeys.size(), size_t{kTasks / 10 * 9});
    EXPECT_EQ(lateKeys.size(), size_t{kTasks / 10});
    EXPECT_GE(*mainKeys.begin(), kFirstQueuedKey);
    EXPECT_GE(*lateKeys.begin(), kFirstQueuedKey);
    EXPECT_EQ(*mainKeys.rbegin(), kFirstQueuedKey + kTasks / 10 * 9 - 1);
    for (const std::uint32_t key : mainKeys) {
        ASSERT_TRUE(system.isTaskDone(0, key)) << key;
    }

    EXPECT_EQ(offMainRuns.load(), 0);
    int wrongCounts = 0;
    for (int index = 0; index < kTasks; ++index) {
        const int expected = cancelled.count(index) != 0 ? 0 : 1;
        if (runs[static_cast<size_t>(index)] != expected) {
            ++wrongCounts;
            ADD_FAILURE_AT(__FILE__, __LINE__)
                << "task " << index << " ran " << runs[static_cast<size_t>(index)] << " times, expected " << expected;
        }
        if (wrongCounts > 10) {
            break;
        }
    }
    EXPECT_EQ(cancelled.size(), size_t{kTasks / 20});
}

TEST(GuiSystem, TaskQueueNumbersAndOwnerThread)
{
    SystemOnThisThread guard;
    GuiSystem& system = *guard.system;

    // On the GUI thread a post runs at once and its key 0 counts as done.
    int ranAtOnce = 0;
    EXPECT_EQ(system.postTask(0, [&] { ++ranAtOnce; }), 0u);
    EXPECT_EQ(system.postTask(1, [&] { ++ranAtOnce; }), 0u);
    EXPECT_EQ(ranAtOnce, 2);
    EXPECT_TRUE(system.isTaskDone(0, 0));

    // Only queues 0 and 1 exist: other numbers post nothing and report done.
    int strayRuns = 0;
    std::uint32_t queuedKey = 0;
    std::thread worker([&] {
        for (const int queue : {-1, 2, 7}) {
            EXPECT_EQ(system.postTask(queue, [&] { ++strayRuns; }), 0u) << queue;
        }
        queuedKey = system.postTask(0, [] {});
    });
    worker.join();
    for (const int queue : {-1, 2, 7}) {
        EXPECT_TRUE(system.isTaskDone(queue, queuedKey)) << queue;
        EXPECT_FALSE(system.hasPendingTasks(queue)) << queue;
        system.cancelTask(queue, queuedKey);
    }
    EXPECT_TRUE(system.hasPendingTasks(0));
    EXPECT_FALSE(system.isTaskDone(0, queuedKey));
    system.runPendingTasks();
    system.update(0.0f);
    EXPECT_TRUE(system.isTaskDone(0, queuedKey));
    EXPECT_EQ(strayRuns, 0);
}

} // namespace
