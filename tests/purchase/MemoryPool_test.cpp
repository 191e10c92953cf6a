#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <thread>
#include <vector>

#include "purchase/MemoryPool.h"

namespace {

using purchase::MemoryPool;

// A pool of its own over a local arena, so the checks do not depend on what
// else the process keeps in the shared pool.
struct LocalArena {
    explicit LocalArena(std::size_t payload)
        : storage((MemoryPool::kHeaderSize + payload) / 8), pool(storage.data(), storage.size() * 8)
    {
    }
    std::vector<std::uint64_t> storage; // 8-byte aligned
    MemoryPool pool;
};

std::int32_t payloadOf(void* block)
{
    return MemoryPool::headerOf(block)->payloadSize;
}

TEST(MemoryPool, PayloadSizeRule)
{
    struct Case {
        std::int64_t request;
        std::int32_t payload;
    };
    // n + 23 with the bits of 0x17 cleared: not the smallest multiple of 8.
    const Case cases[] = {{1, 8},   {8, 8},   {9, 32},  {16, 32}, {17, 40},
                          {24, 40}, {25, 32}, {32, 32}, {33, 40}, {57, 64}};
    for (const Case& c : cases) {
        LocalArena local(4096);
        void* block = local.pool.allocateNoLock(c.request);
        ASSERT_NE(block, nullptr) << c.request;
        EXPECT_EQ(payloadOf(block), c.payload) << "request " << c.request;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
    }
}

TEST(MemoryPool, RefusesEmptyOversizedAndOveralignedRequests)
{
    LocalArena local(4096);
    EXPECT_EQ(local.pool.allocateNoLock(0), nullptr);
    EXPECT_EQ(local.pool.allocateNoLock(-5), nullptr);
    EXPECT_EQ(local.pool.allocateNoLock(4097), nullptr);
    // Alignments up to 24 are the plain granules; more cannot be honoured.
    EXPECT_NE(local.pool.allocateNoLock(8, 24), nullptr);
    EXPECT_EQ(local.pool.allocateNoLock(8, 32), nullptr);
    // The shared pool cannot hold its own arena size plus a header.
    EXPECT_EQ(MemoryPool::instance().allocate(MemoryPool::kArenaSize), nullptr);
}

TEST(MemoryPool, SizesAboveTheArenaAreRefusedBeforeRounding)
{
    LocalArena local(4096);
    const MemoryPool::Stats before = local.pool.stats();
    // Rounding the first two up to a payload overflows a signed 64-bit value;
    // the first is what ext4 reports as the size of a directory.
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    for (const std::int64_t size : {kLargest, kLargest - 22, std::int64_t{1} << 40, std::int64_t{4097}}) {
        EXPECT_EQ(local.pool.allocateNoLock(size), nullptr) << size;
    }
    EXPECT_EQ(MemoryPool::instance().allocate(kLargest), nullptr);
    const MemoryPool::Stats after = local.pool.stats();
    EXPECT_EQ(after.freeBlocks, before.freeBlocks);
    EXPECT_EQ(after.freePayloadBytes, before.freePayloadBytes);
    // The whole arena is still one request away.
    EXPECT_NE(local.pool.allocateNoLock(4096), nullptr);
}

TEST(MemoryPool, SplitsOnlyWithFortyEightSpareBytes)
{
    // A request of 8 bytes has payload 8.
    LocalArena whole(8 + 40);
    void* block = whole.pool.allocateNoLock(8);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(payloadOf(block), 48);
    EXPECT_EQ(whole.pool.stats().freeBlocks, 0u);

    LocalArena split(8 + 48);
    block = split.pool.allocateNoLock(8);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(payloadOf(block), 8);
    const MemoryPool::Stats rest = split.pool.stats();
    EXPECT_EQ(rest.freeBlocks, 1u);
    EXPECT_EQ(rest.freePayloadBytes, 48u - MemoryPool::kHeaderSize);
}

TEST(MemoryPool, FirstFitFromTheLowestAddress)
{
    LocalArena local(4096);
    void* a = local.pool.allocateNoLock(64);
    void* b = local.pool.allocateNoLock(64);
    void* c = local.pool.allocateNoLock(64);
    ASSERT_TRUE(a && b && c);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    local.pool.free(MemoryPool::headerOf(c));
    local.pool.free(MemoryPool::headerOf(a));
    // Both holes fit; the lower one wins.
    EXPECT_EQ(local.pool.allocateNoLock(16), a);
}

TEST(MemoryPool, FreeingInAnyOrderRestoresOneBlock)
{
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {1, 3, 0, 4, 2}, {2, 0, 4, 1, 3}, {3, 1, 4, 0, 2}};
    for (const auto& order : orders) {
        LocalArena local(8192);
        const MemoryPool::Stats initial = local.pool.stats();
        ASSERT_EQ(initial.freeBlocks, 1u);
        std::array<void*, 5> blocks{};
        const std::int64_t sizes[] = {8, 100, 1, 700, 33};
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            blocks[i] = local.pool.allocateNoLock(sizes[i]);
            ASSERT_NE(blocks[i], nullptr);
        }
        for (int index : order) {
            local.pool.free(MemoryPool::headerOf(blocks[index]));
        }
        const MemoryPool::Stats after = local.pool.stats();
        EXPECT_EQ(after.freeBlocks, 1u);
        EXPECT_EQ(after.freePayloadBytes, initial.freePayloadBytes);
    }
}

TEST(MemoryPool, UsesTheWholeArenaThenRefuses)
{
    LocalArena local(1024);
    std::vector<void*> blocks;
    while (void* block = local.pool.allocateNoLock(40)) {
        blocks.push_back(block);
    }
    // 1024 bytes hold 15 blocks of 40 + 24; the last one takes the remainder.
    EXPECT_EQ(blocks.size(), 16u);
    EXPECT_EQ(local.pool.stats().freeBlocks, 0u);
    local.pool.freeLocked(blocks[3]);
    EXPECT_EQ(local.pool.allocateNoLock(40), blocks[3]);
    local.pool.freeLocked(nullptr);
}

TEST(MemoryPool, SharedPoolSurvivesConcurrentUse)
{
    purchase::initMemoryPool();
    purchase::initMemoryPool();
    MemoryPool& pool = MemoryPool::instance();
    const MemoryPool::Stats before = pool.stats();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool, t] {
            std::vector<void*> mine;
            for (int round = 0; round < 2000; ++round) {
                if (void* block = pool.allocate(1 + (round * 7 + t) % 300)) {
                    static_cast<unsigned char*>(block)[0] = static_cast<unsigned char>(t);
                    mine.push_back(block);
                }
                if (mine.size() > 16) {
                    purchase::poolFree(mine.front());
                    mine.erase(mine.begin());
                }
            }
            for (void* block : mine) {
                purchase::poolFree(block);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const MemoryPool::Stats after = pool.stats();
    EXPECT_EQ(after.freeBlocks, before.freeBlocks);
    EXPECT_EQ(after.freePayloadBytes, before.freePayloadBytes);
}

} // namespace
