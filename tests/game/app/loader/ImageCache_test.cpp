#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "game/app/loader/ImageCache.h"
#include "game/app/loader/LoadCommand.h"

namespace mirel::app::loader {
namespace {

constexpr std::int32_t kMiB = 1024 * 1024;

LoadCommand command(const char* name, std::int32_t flags)
{
    LoadCommand c;
    std::snprintf(c.resname, sizeof c.resname, "%s", name);
    c.flags = flags;
    return c;
}

// A creator that counts its calls and makes images of `size` bytes (the
// cache only sums the size field, so no pixels are needed).
struct CountingCreator {
    std::int32_t size = 16;
    int calls = 0;

    std::shared_ptr<FileImage> operator()(const LoadCommand& c)
    {
        ++calls;
        auto image = FileImage::create();
        image->setName(c.resname);
        image->size = size;
        return image;
    }
};

TEST(Loader, CacheHitLogged)
{
    FileImageLoader cache;
    CountingCreator creator;
    const std::shared_ptr<FileImage> first = cache.getOrCreate(command("bg001.webp", 1), creator);
    first->idleMs = 500;

    dravel::test::CapturingSink sink;
    const std::shared_ptr<FileImage> second = cache.getOrCreate(command("bg001.webp", 1), creator);
    EXPECT_EQ(second, first);
    EXPECT_EQ(creator.calls, 1);
    EXPECT_EQ(second->idleMs, 0);
    EXPECT_TRUE(sink.contains("[zym][info][ImageCache.cpp:"));
    EXPECT_TRUE(sink.contains("]Using cached bg001.webp"));
    EXPECT_EQ(cache.count(), 1);
}

TEST(ImageCache, EntriesAreKeyedByNameAndFlags)
{
    FileImageLoader cache;
    CountingCreator creator;
    const auto plain = cache.getOrCreate(command("a.png", 1), creator);
    const auto flipped = cache.getOrCreate(command("a.png", 5), creator);
    const auto other = cache.getOrCreate(command("b.png", 1), creator);
    EXPECT_NE(plain, flipped);
    EXPECT_NE(plain, other);
    EXPECT_EQ(creator.calls, 3);
    EXPECT_EQ(cache.count(), 3);
    EXPECT_EQ(cache.bytes(), 48u);
    EXPECT_EQ(cache.getOrCreate(command("a.png", 5), creator), flipped);
    EXPECT_EQ(creator.calls, 3);
}

TEST(ImageCache, CreatorFailureLeavesTheCacheUnchanged)
{
    FileImageLoader cache;
    int calls = 0;
    auto failing = [&calls](const LoadCommand&) {
        ++calls;
        return std::shared_ptr<FileImage>();
    };
    EXPECT_FALSE(cache.getOrCreate(command("gone.png", 1), failing));
    EXPECT_FALSE(cache.getOrCreate(command("gone.png", 1), failing));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST(ImageCache, TrimEvictsTheLongestIdleUnheldImageOncePerCallWhileOverLimit)
{
    FileImageLoader cache;
    CountingCreator creator{100 * kMiB};
    // Six images, 600 MiB; "0" stays held by a caller, "3" idles longest.
    std::shared_ptr<FileImage> held = cache.getOrCreate(command("0", 1), creator);
    for (const char* name : {"1", "2", "3"}) {
        cache.getOrCreate(command(name, 1), creator);
    }
    cache.trim(0.5f); // 1, 2, 3 idle 500 ms
    cache.getOrCreate(command("1", 1), creator);
    cache.getOrCreate(command("2", 1), creator);
    for (const char* name : {"4", "5"}) {
        cache.getOrCreate(command(name, 1), creator);
    }
    ASSERT_EQ(cache.bytes(), 600u * kMiB);

    cache.trim(0.1f); // 3: 600 ms, 1, 2, 4, 5: 100 ms -> 3 goes
    EXPECT_EQ(cache.count(), 5);
    EXPECT_EQ(cache.bytes(), 500u * kMiB);
    cache.trim(0.1f); // under the limit: nothing goes
    EXPECT_EQ(cache.count(), 5);

    const int callsBefore = creator.calls;
    for (const char* name : {"0", "1", "2", "4", "5"}) {
        cache.getOrCreate(command(name, 1), creator);
    }
    EXPECT_EQ(creator.calls, callsBefore);
    EXPECT_EQ(held->idleMs, 0);
}

TEST(ImageCache, HeldImagesAreNeverEvictedAndEqualAgesGoInOrder)
{
    FileImageLoader cache;
    CountingCreator creator{300 * kMiB};
    std::vector<std::shared_ptr<FileImage>> holders;
    holders.push_back(cache.getOrCreate(command("held", 1), creator));
    cache.getOrCreate(command("first", 1), creator);
    cache.getOrCreate(command("second", 1), creator);
    holders.push_back(cache.getOrCreate(command("held2", 1), creator));

    cache.trim(10.0f); // "first" and "second" tie; the earlier one goes
    EXPECT_EQ(cache.count(), 3);
    cache.trim(10.0f);
    EXPECT_EQ(cache.count(), 2);
    for (int frame = 0; frame < 5; ++frame) {
        cache.trim(1000.0f);
    }
    EXPECT_EQ(cache.count(), 2); // still 600 MiB, but both images are in use
    EXPECT_EQ(cache.bytes(), 600u * kMiB);
    EXPECT_EQ(holders[0]->idleMs, 0);
}

TEST(ImageCache, DebugLineRoundsUpToMegabytes)
{
    dravel::fw::setDispDebugString(true);
    dravel::fw::setDispDebugMode(true);
    dravel::fw::debug::DebugString::takeFrameLines();
    FileImageLoader cache;
    cache.trim(0.0f);
    CountingCreator creator{1};
    cache.getOrCreate(command("one byte", 1), creator);
    cache.trim(0.0f);
    creator.size = kMiB;
    cache.getOrCreate(command("one MiB", 1), creator);
    cache.trim(0.0f);
    const std::vector<std::string> lines = dravel::fw::debug::DebugString::takeFrameLines();
    dravel::fw::setDispDebugString(false);
    dravel::fw::setDispDebugMode(false);
    EXPECT_EQ(lines, (std::vector<std::string>{"LOADER CACHE:0MB<0>", "LOADER CACHE:1MB<1>", "LOADER CACHE:2MB<2>"}));
}

TEST(ImageCache, ClearCacheDropsOnlyTheCachesShare)
{
    FileImageLoader cache;
    CountingCreator creator;
    const std::shared_ptr<FileImage> kept = cache.getOrCreate(command("kept.png", 1), creator);
    std::weak_ptr<FileImage> dropped = cache.getOrCreate(command("dropped.png", 1), creator);
    dravel::test::CapturingSink sink;
    cache.clearCache();
    EXPECT_TRUE(sink.contains("]<FileImageLoader::clearCache>"));
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(std::string(kept->name), "kept.png");
}

} // namespace
} // namespace mirel::app::loader
