#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "dravel/fw/config/DravelConfig.h"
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

    dravel::test::CapturingSink sink;
    const std::shared_ptr<FileImage> second = cache.getOrCreate(command("bg001.webp", 1), creator);
    EXPECT_EQ(second, first);
    EXPECT_EQ(creator.calls, 1);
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

// The cache never holds more than its limit of images nobody else holds:
// past it the least recently used go at once, a use (a hit) makes an image
// the most recent, a held image stays whatever it costs and goes at the
// first trim after its holder let go.
TEST(Memory, PictureCacheHoldsItsLimit)
{
    FileImageLoader cache(300u * kMiB);
    CountingCreator creator{100 * kMiB};
    for (const char* name : {"1", "2", "3"}) {
        cache.getOrCreate(command(name, 1), creator);
    }
    EXPECT_EQ(cache.bytes(), 300u * kMiB);
    cache.getOrCreate(command("1", 1), creator); // 2 is now the least recent
    cache.getOrCreate(command("4", 1), creator);
    EXPECT_EQ(cache.count(), 3);
    EXPECT_EQ(cache.bytes(), 300u * kMiB);
    const int calls = creator.calls;
    for (const char* name : {"1", "3", "4"}) {
        cache.getOrCreate(command(name, 1), creator);
    }
    EXPECT_EQ(creator.calls, calls);
    cache.getOrCreate(command("2", 1), creator); // decoded again: 1 goes
    EXPECT_EQ(creator.calls, calls + 1);

    // Held images past the limit stay; the unheld ones go first.
    std::vector<std::shared_ptr<FileImage>> holders;
    for (const char* name : {"5", "6", "7"}) {
        holders.push_back(cache.getOrCreate(command(name, 1), creator));
    }
    EXPECT_EQ(cache.count(), 3);
    EXPECT_EQ(cache.bytes(), 300u * kMiB);
    // An image is held by its caller while it goes in: one let go of at once
    // leaves at the next trim.
    cache.getOrCreate(command("8", 1), creator);
    EXPECT_EQ(cache.count(), 4);
    cache.trim();
    EXPECT_EQ(cache.count(), 3);
    EXPECT_EQ(cache.bytes(), 300u * kMiB);
    holders.push_back(cache.getOrCreate(command("9", 1), creator));
    EXPECT_EQ(cache.bytes(), 400u * kMiB);
    holders.erase(holders.begin(), holders.begin() + 2); // 5 and 6 let go
    cache.trim();                                        // 5, the least recent, goes; 6 fits again
    EXPECT_EQ(cache.bytes(), 300u * kMiB);
    const int kept = creator.calls;
    for (const char* name : {"6", "7", "9"}) {
        cache.getOrCreate(command(name, 1), creator);
    }
    EXPECT_EQ(creator.calls, kept);
    cache.getOrCreate(command("5", 1), creator);
    EXPECT_EQ(creator.calls, kept + 1);
}

// The setting gives the limit in MiB; unset or not positive, the default.
TEST(Memory, PictureCacheLimitComesFromTheSetting)
{
    namespace DravelConfig = dravel::fw::util::DravelConfig;
    const std::uint64_t defaultBytes = static_cast<std::uint64_t>(FileImageLoader::kDefaultLimitMiB) * kMiB;
    EXPECT_EQ(FileImageLoader().limitBytes(), defaultBytes);
    DravelConfig::setAppSectionName("zym2");
    for (const auto& [value, bytes] :
         {std::pair<const char*, std::uint64_t>{"8", 8u * kMiB}, {"0", defaultBytes}, {"-3", defaultBytes}}) {
        DravelConfig::unload();
        ASSERT_TRUE(DravelConfig::load(std::string("zym2 {\npicture_cache_mib: ") + value + "\n}\n"));
        EXPECT_EQ(FileImageLoader().limitBytes(), bytes) << value;
    }
    DravelConfig::unload();
    DravelConfig::setAppSectionName("");
}

TEST(ImageCache, DebugLineRoundsUpToMegabytes)
{
    dravel::fw::setDispDebugString(true);
    dravel::fw::setDispDebugMode(true);
    dravel::fw::debug::DebugString::takeFrameLines();
    FileImageLoader cache;
    cache.trim();
    CountingCreator creator{1};
    cache.getOrCreate(command("one byte", 1), creator);
    cache.trim();
    creator.size = kMiB;
    cache.getOrCreate(command("one MiB", 1), creator);
    cache.trim();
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
