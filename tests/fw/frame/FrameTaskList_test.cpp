// The deferred per-sub-frame task list.
#include "fw/frame/FrameTaskList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSubFrame.h"

namespace dravel::fw::frame {
namespace {

struct FrameTasks : ::testing::Test {
    testing::Log unused;
    // Array order gives ascending addresses, the list's walking order.
    testing::RecordingSubFrame frames[2] = {testing::RecordingSubFrame(unused), testing::RecordingSubFrame(unused)};
    FrameBase* a = &frames[0];
    FrameBase* b = &frames[1];
    FrameTaskList list;
    std::vector<std::string> ran;

    // A task that logs its name and frame, answering 0 `waits` times first.
    FrameTaskList::Task task(std::string name, int waits = 0)
    {
        return [this, name, waits](FrameBase* frame) mutable {
            ran.push_back(name + (frame == a ? "@a" : "@b"));
            return waits-- > 0 ? 0 : 1;
        };
    }
};

TEST_F(FrameTasks, WaitingTaskBlocksOnlyItsOwnSubFrame)
{
    list.add(b, task("b1"));
    list.add(a, task("a1", 2));
    list.add(a, task("a2"));
    list.add(b, task("b2"));

    list.run();
    EXPECT_EQ(ran, (std::vector<std::string>{"a1@a", "b1@b", "b2@b"}));
    EXPECT_EQ(list.pendingCount(a), 2u);
    EXPECT_EQ(list.pendingCount(b), 0u);

    list.run();
    list.run();
    EXPECT_EQ(ran, (std::vector<std::string>{"a1@a", "b1@b", "b2@b", "a1@a", "a1@a", "a2@a"}));
    EXPECT_TRUE(list.empty());
}

TEST_F(FrameTasks, RemoveDropsEveryPendingTaskOfTheSubFrame)
{
    list.add(a, task("a1", 5));
    list.add(a, task("a2"));
    list.add(b, task("b1", 5));
    list.remove(a);
    list.run();
    EXPECT_EQ(ran, std::vector<std::string>{"b1@b"});
    EXPECT_EQ(list.pendingCount(a), 0u);
    EXPECT_EQ(list.pendingCount(b), 1u);
}

// Tasks may change the list while they run (a finished screen-size step
// queues the next one; a task drops another frame's tasks).
TEST_F(FrameTasks, TasksMayQueueAndDropTasksWhileRunning)
{
    list.add(a, [this](FrameBase* frame) {
        ran.push_back("first");
        list.add(frame, task("queued"));
        list.remove(b);
        return 1;
    });
    list.add(b, task("b1"));
    list.run();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "queued@a"}));
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace dravel::fw::frame
