/*
 * Exercises the counting allocator directly, through global new and delete, and through its exit
 * report. Tests on the process-wide counters take a baseline first and compare against it, because
 * other blocks may be live in the test program. The peak and contention tests use their own
 * OlMemoryStatistics object and so can expect absolute numbers. The report's end state cannot be
 * undone within a process, so that test runs in a child.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#include <unistd.h>
#include <vector>

#include "orlet/OlMemory.h"
#include "orlet/OlUncountedScope.h"

using orlet::OlMemoryProvider;
using orlet::OlMemoryStatistics;

namespace {

// Reads one 32-bit word at a byte offset from the block, negative for the header in front of it.
// Copying with memcpy avoids any alignment or aliasing assumption about that address.
std::uint32_t headerWord(const void* block, int offset)
{
    std::uint32_t word;
    std::memcpy(&word, static_cast<const unsigned char*>(block) + offset, sizeof word);
    return word;
}

bool isAligned(const void* block, std::size_t alignment)
{
    return reinterpret_cast<std::uintptr_t>(block) % alignment == 0;
}

} // namespace

// The eight bytes before a block hold its size at -8 and the guard word at -4, whatever the
// alignment.
TEST(Allocator, AlignsAndWritesTheHeader)
{
    struct Case {
        std::uint64_t size;
        std::int32_t alignment;
        std::size_t expectedAlignment;
        std::uint32_t recordedSize;
    };
    // A size of 0 is recorded as 1 byte. With alignment 0 the block's size decides: 15 bytes need
    // only be 4-aligned, while 16 bytes must be 16-aligned. An explicit alignment holds even for a
    // smaller block, as with 10 bytes at 4096.
    const Case cases[] = {
        {0, 0, 4, 1},       {15, 0, 4, 15},       {16, 0, 16, 16},    {15, 16, 16, 15},
        {100, 64, 64, 100}, {10, 4096, 4096, 10}, {1000, 8, 8, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " alignment " << c.alignment);
        void* block = OlMemoryProvider::allocate(c.size, c.alignment);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(isAligned(block, c.expectedAlignment));
        EXPECT_EQ(headerWord(block, -8), c.recordedSize);
        EXPECT_EQ(headerWord(block, -4), OlMemoryProvider::kGuardWord);
        std::memset(block, 0xAB, c.recordedSize); // the whole block is usable
        OlMemoryProvider::deallocate(block);
    }
}

TEST(Allocator, CountsLiveBlocksAndBytes)
{
    const std::uint32_t blocks = OlMemoryProvider::getBlockCount();
    const std::uint64_t bytes = OlMemoryProvider::getAllocatedBytes();

    void* a = OlMemoryProvider::allocate(100, 0);
    void* b = OlMemoryProvider::allocate(100, 0);
    void* c = OlMemoryProvider::allocate(100, 0);
    OlMemoryProvider::deallocate(b);
    // Unsigned differences against the baseline: three blocks made and one freed leave 2 blocks
    // and 200 bytes.
    EXPECT_EQ(OlMemoryProvider::getBlockCount() - blocks, 2u);
    EXPECT_EQ(OlMemoryProvider::getAllocatedBytes() - bytes, 200u);

    void* empty = OlMemoryProvider::allocate(0, 0);
    // The empty request counts as one byte, so 200 becomes 201.
    EXPECT_EQ(OlMemoryProvider::getAllocatedBytes() - bytes, 201u);

    OlMemoryProvider::deallocate(a);
    OlMemoryProvider::deallocate(c);
    OlMemoryProvider::deallocate(empty);
    // Freeing null must leave both counters alone, or the return to the baseline below would fail.
    OlMemoryProvider::deallocate(nullptr);
    EXPECT_EQ(OlMemoryProvider::getBlockCount(), blocks);
    EXPECT_EQ(OlMemoryProvider::getAllocatedBytes(), bytes);
}

// Blocks left out of the count (a system library's) keep the layout, so the
// one delete frees them, and change no count either way.
TEST(Allocator, UncountedBlocksFreeWithoutCounting)
{
    const OlMemoryStatistics::Snapshot before = OlMemoryProvider::getStatistics();
    for (const std::int32_t alignment : {0, 64}) {
        void* block = orlet::allocateUncounted(100, alignment);
        ASSERT_NE(block, nullptr);
        // 100 bytes with alignment 0 fall under the 16-byte rule for larger blocks.
        EXPECT_TRUE(isAligned(block, alignment == 0 ? 16 : 64));
        std::memset(block, 0xAB, 100);
        EXPECT_EQ(OlMemoryProvider::getBlockCount(), before.blocks);
        OlMemoryProvider::deallocate(block);
        EXPECT_EQ(OlMemoryProvider::getBlockCount(), before.blocks);
        EXPECT_EQ(OlMemoryProvider::getAllocatedBytes(), before.bytes);
    }

    // The program's own new is counted, but not inside an uncounted scope.
    auto* counted = new std::vector<int>(8);
    // Two blocks: the vector object itself and its buffer of eight ints.
    EXPECT_EQ(OlMemoryProvider::getBlockCount(), before.blocks + 2);
    {
        // The scope covers both the creation and the delete of the inner vector; the count must
        // stay at the outer vector's two blocks throughout.
        const orlet::OlUncountedScope scope;
        auto* uncounted = new std::vector<int>(8);
        EXPECT_EQ(OlMemoryProvider::getBlockCount(), before.blocks + 2);
        delete uncounted;
    }
    delete counted;
    EXPECT_EQ(OlMemoryProvider::getBlockCount(), before.blocks);
}

// Three records of 100 lift the peaks to 3 blocks and 300 bytes; the release lowers only the live
// figures, to 2 and 200.
TEST(Allocator, PeaksRiseAndNeverFall)
{
    OlMemoryStatistics stats;
    stats.recordAllocation(100);
    stats.recordAllocation(100);
    stats.recordAllocation(100);
    stats.recordRelease(100);
    const auto snapshot = stats.snapshot();
    EXPECT_EQ(snapshot.blocks, 2u);
    EXPECT_EQ(snapshot.bytes, 200u);
    EXPECT_EQ(snapshot.peakBlocks, 3u);
    EXPECT_EQ(snapshot.peakBytes, 300u);
}

// Each thread holds at most two records at a time, 10 + 30 = 40 bytes, and gives back what it
// took. The live figures must therefore end at exactly 0, since a single lost update would leave a
// remainder.
TEST(Allocator, CountersStayExactUnderContention)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    OlMemoryStatistics stats;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&stats] {
            for (int i = 0; i < kRounds; ++i) {
                stats.recordAllocation(10);
                stats.recordAllocation(30);
                stats.recordRelease(10);
                stats.recordRelease(30);
            }
        });
    }
    // All threads must be joined before the snapshot, and before stats goes out of scope, since
    // they hold a reference to it.
    for (std::thread& thread : threads) {
        thread.join();
    }
    const auto snapshot = stats.snapshot();
    EXPECT_EQ(snapshot.blocks, 0u);
    EXPECT_EQ(snapshot.bytes, 0u);
    // The peaks depend on how the threads overlap, so only bounds can be checked. One thread alone
    // reaches 2 blocks and 40 bytes; eight at once reach no more than 16 blocks and 320 bytes.
    EXPECT_GE(snapshot.peakBlocks, 2u);
    EXPECT_LE(snapshot.peakBlocks, 2u * kThreads);
    EXPECT_GE(snapshot.peakBytes, 40u);
    EXPECT_LE(snapshot.peakBytes, 40u * kThreads);
}

// A block taken straight from malloc was never counted, so deallocate must free it without
// lowering the counters; otherwise they would drop below the true number of live blocks.
TEST(Allocator, ForeignBlockIsFreedUncounted)
{
    void* foreign = std::malloc(64);
    ASSERT_NE(foreign, nullptr);
    std::memset(foreign, 0, 64);
    const auto before = OlMemoryProvider::getStatistics();
    OlMemoryProvider::deallocate(foreign); // a leak here is reported by LeakSanitizer
    const auto after = OlMemoryProvider::getStatistics();
    EXPECT_EQ(after.blocks, before.blocks);
    EXPECT_EQ(after.bytes, before.bytes);
}

// A size of 2^32 does not fit the 32-bit size word of the header, 24 is not a power of two, and
// -16 is negative. Each request yields null and leaves the counters as they were.
TEST(Allocator, RefusesWhatItCannotRecord)
{
    const auto before = OlMemoryProvider::getStatistics();
    EXPECT_EQ(OlMemoryProvider::allocate(std::uint64_t{1} << 32, 0), nullptr);
    EXPECT_EQ(OlMemoryProvider::allocate(16, 24), nullptr);
    EXPECT_EQ(OlMemoryProvider::allocate(16, -16), nullptr);
    const auto after = OlMemoryProvider::getStatistics();
    EXPECT_EQ(after.blocks, before.blocks);
    EXPECT_EQ(after.bytes, before.bytes);
}

TEST(Allocator, GlobalNewAndDeleteAreCounted)
{
    // An alignment of 64 is above what plain new guarantees, so new Wide() goes through the
    // aligned form of operator new.
    struct alignas(64) Wide {
        unsigned char bytes[64];
    };
    const std::uint32_t blocks = OlMemoryProvider::getBlockCount();
    const std::uint64_t bytes = OlMemoryProvider::getAllocatedBytes();

    auto* plain = new std::vector<int>(10);
    auto* wide = new Wide();
    auto* array = new char[33];
    EXPECT_TRUE(isAligned(wide, 64));
    EXPECT_TRUE(isAligned(plain, 16));
    EXPECT_EQ(headerWord(array, -4), OlMemoryProvider::kGuardWord);
    EXPECT_EQ(OlMemoryProvider::getBlockCount() - blocks, 4u); // the vector owns one more
    // The exact requested sizes are summed, without header or padding. With a 24-byte vector
    // object that is 24 + 40 + 64 + 33 = 161 bytes.
    EXPECT_EQ(OlMemoryProvider::getAllocatedBytes() - bytes,
              sizeof(std::vector<int>) + 10 * sizeof(int) + sizeof(Wide) + 33);

    delete plain;
    delete wide;
    delete[] array;
    EXPECT_EQ(OlMemoryProvider::getBlockCount(), blocks);
    EXPECT_EQ(OlMemoryProvider::getAllocatedBytes(), bytes);
}

// 2^33 bytes is beyond the 32-bit size word, so the request is refused whatever memory the machine
// has. The standard requires the throwing forms to report this with bad_alloc, as their callers do
// not test for null.
TEST(Allocator, ThrowingNewThrowsAndOnlyNothrowNewReturnsNull)
{
    constexpr std::size_t kTooLarge = std::size_t{1} << 33;
    // The operator is called directly because a compiler may drop an unused new expression,
    // allocation included. The cast to void discards the result on purpose.
    EXPECT_THROW(static_cast<void>(::operator new(kTooLarge)), std::bad_alloc);
    EXPECT_THROW(static_cast<void>(::operator new[](kTooLarge, std::align_val_t{64})), std::bad_alloc);
    EXPECT_EQ(::operator new(kTooLarge, std::nothrow), nullptr);
    EXPECT_EQ(::operator new[](kTooLarge, std::align_val_t{64}, std::nothrow), nullptr);
}

TEST(Allocator, ExitReport)
{
    OlMemoryStatistics::Snapshot stats;
    stats.peakBlocks = 900;
    stats.peakBytes = 3000000;
    stats.blocks = 12;
    stats.bytes = 20000;
    char line[OlMemoryProvider::kReportBufferSize];
    OlMemoryProvider::formatExitReport(stats, line);
    // Sizes are rounded up to whole units: 3000000 / 1024 is 2929.7 and shows as 2930, and 20000 /
    // 1024 is 19.5 and shows as 20.
    EXPECT_STREQ(line, "<OlMemoryProvider> peak: 900 blocks (2930 KiB) / leak: 12 blocks (20 KiB)\n");
}

TEST(Allocator, ExitReportScalesBytesKibAndMib)
{
    struct Case {
        std::uint64_t bytes;
        const char* shown;
    };
    // A unit is used from ten of it upwards. 10239 stays in bytes, 10240 becomes 10 KiB, and 10241
    // already rounds up to 11. 10484736 is exactly 10239 KiB; one byte more would round to 10240
    // KiB, so it shows as 10 MiB. MiB is the largest unit in these cases, so 5 * 2^30 bytes reads
    // 5120 MiB.
    const Case cases[] = {
        {0, "0 bytes"},       {10239, "10239 bytes"},  {10240, "10 KiB"},
        {10241, "11 KiB"},    {10484736, "10239 KiB"}, {10484737, "10 MiB"},
        {10485760, "10 MiB"}, {10485761, "11 MiB"},    {std::uint64_t{5} << 30, "5120 MiB"},
    };
    for (const Case& c : cases) {
        OlMemoryStatistics::Snapshot stats;
        stats.peakBlocks = 1;
        stats.peakBytes = c.bytes;
        char line[OlMemoryProvider::kReportBufferSize];
        OlMemoryProvider::formatExitReport(stats, line);
        // The live figures are left unset, so the leak part also checks that a fresh snapshot
        // starts at zero.
        const std::string expected =
            std::string("<OlMemoryProvider> peak: 1 blocks (") + c.shown + ") / leak: 0 blocks (0 bytes)\n";
        EXPECT_EQ(line, expected);
    }
}

TEST(Allocator, FreesAfterTheReportChangeNothing)
{
    // The threadsafe style runs the test program anew for the child instead of continuing from a
    // plain fork. finish() then affects only that child, and later tests keep a working allocator.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            void* live = OlMemoryProvider::allocate(100, 0);
            OlMemoryProvider::finish();
            const auto before = OlMemoryProvider::getStatistics();
            OlMemoryProvider::deallocate(live);
            const auto after = OlMemoryProvider::getStatistics();
            const bool unchanged =
                OlMemoryProvider::isFinished() && after.blocks == before.blocks && after.bytes == before.bytes;
            std::fflush(stderr);
            _exit(unchanged ? 0 : 1); // no exit handlers: the heap is no longer freed
        },
        testing::ExitedWithCode(0), "<OlMemoryProvider> peak: [0-9]+ blocks \\([0-9]+ [A-Za-z]+\\) / leak: ");
}
