// The command queue: nine-word entries, kind first and value eighth, at
// most 63 pending, FIFO across the ring's wrap.
#include "dravel/fw/input/VibrationManager.h"

#include <gtest/gtest.h>

namespace dravel::fw::input {
namespace {

// Values 0 to 62 fill the queue. Taking 40 out leaves 23, and adding 63 to 102 fills it up again
// past the end of the ring.
TEST(VibrationQueue, HoldsAtMost63AndKeepsOrderAcrossTheWrap)
{
    VibrationManager queue;
    for (uint64_t i = 0; i < 63; ++i) {
        EXPECT_TRUE(queue.postEvent(VibrationManager::kCharacter, i));
    }
    // A full queue refuses the new entry and keeps the pending ones.
    EXPECT_FALSE(queue.postEvent(VibrationManager::kCharacter, 99));
    EXPECT_EQ(queue.pending(), 63);
    for (uint64_t i = 0; i < 40; ++i) {
        ASSERT_EQ(queue.pop()->at(7), i);
    }
    for (uint64_t i = 63; i < 103; ++i) {
        EXPECT_TRUE(queue.postEvent(VibrationManager::kCursorEntered, i));
    }
    // The older 23 entries must come out before the 40 added later.
    for (uint64_t i = 40; i < 103; ++i) {
        const auto entry = queue.pop();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->at(7), i);
    }
    // An empty queue yields no entry rather than a zeroed one.
    EXPECT_FALSE(queue.pop());
}

// Entries of different kinds share one order. Words that carry neither kind nor value must be
// zero.
TEST(VibrationQueue, EntryLayout)
{
    VibrationManager queue;
    queue.postEvent(VibrationManager::kCursorLeft, 0);
    queue.postEvent(VibrationManager::kCharacter, 0x3042);
    EXPECT_EQ(*queue.pop(), (VibrationManager::Command{8, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(*queue.pop(), (VibrationManager::Command{11, 0, 0, 0, 0, 0, 0, 0x3042, 0}));
}

} // namespace
} // namespace dravel::fw::input
