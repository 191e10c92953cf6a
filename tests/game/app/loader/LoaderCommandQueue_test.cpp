// The fixed circular command queue: capacity, cancelling, and removal of
// exactly the processed commands.
#include "game/app/loader/CommandQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using mirel::app::loader::CommandQueue;
using mirel::app::loader::LoadCommand;
using mirel::app::loader::QueuedCommand;

LoadCommand command(std::int32_t type, std::int32_t id)
{
    LoadCommand c;
    c.type = type;
    c.id = id;
    return c;
}

// Lists the queued ids from oldest to newest. The queue is const here, so copying the batch
// removes nothing and a test can look between operations.
std::vector<std::int32_t> queuedIds(const CommandQueue& queue)
{
    std::vector<QueuedCommand> batch;
    queue.copyAll(batch);
    std::vector<std::int32_t> ids;
    for (const QueuedCommand& q : batch) {
        ids.push_back(q.command.id);
    }
    return ids;
}

TEST(LoaderCommandQueue, HoldsAtMost2047AndWrapsAround)
{
    auto queue = std::make_unique<CommandQueue>();
    for (int i = 0; i < 2047; ++i) {
        ASSERT_TRUE(queue->push(command(0, i))) << i;
    }
    EXPECT_FALSE(queue->push(command(0, 2047)));
    EXPECT_EQ(queue->count(), 2047);

    std::vector<QueuedCommand> batch;
    queue->copyAll(batch);
    // batch[999] is the 1000th command and is removed too: 2047 - 1000 leaves 1047, with id 1000
    // now the oldest.
    queue->removeThrough(batch[999].sequence);
    EXPECT_EQ(queue->count(), 1047);
    // Fills the queue to 2047 again, which works only if the freed slots are reused. The newest id
    // is 5000 + 999 = 5999.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(queue->push(command(0, 5000 + i)));
    }
    const std::vector<std::int32_t> ids = queuedIds(*queue);
    ASSERT_EQ(ids.size(), 2047u);
    EXPECT_EQ(ids.front(), 1000);
    EXPECT_EQ(ids.back(), 5999);
}

TEST(LoaderCommandQueue, CancelKeepsUnloadAllAndDownloadChecksInOrder)
{
    CommandQueue queue;
    queue.push(command(0, 1));
    queue.push(command(10, 2));
    queue.push(command(4, 3));
    queue.push(command(6, 4));
    queue.push(command(2, 5));
    queue.push(command(10, 6));
    // Drops types 0, 4 and 2 (ids 1, 3 and 5) and keeps types 10 and 6.
    queue.removeCancellable();
    EXPECT_EQ(queuedIds(queue), (std::vector<std::int32_t>{2, 4, 6}));
}

TEST(LoaderCommandQueue, CancelDuringBatchRemovesOnlyProcessedCommands)
{
    CommandQueue queue;
    queue.push(command(0, 1));
    queue.push(command(10, 2));
    queue.push(command(0, 3));
    std::vector<QueuedCommand> batch;
    queue.copyAll(batch); // the worker takes 1, 2, 3

    queue.push(command(0, 4));
    queue.push(command(10, 5));
    queue.removeCancellable(); // the main thread cancels while the batch runs
    // The queue now holds 2 and 5; command 3, whose sequence is passed here, is already gone.
    // Removal must therefore compare sequences, not search for that command: 2 is older and goes,
    // 5 came later and stays.
    queue.removeThrough(batch.back().sequence);

    // Removing "as many as the batch held" would also have dropped 5.
    EXPECT_EQ(queuedIds(queue), (std::vector<std::int32_t>{5}));
}

} // namespace
