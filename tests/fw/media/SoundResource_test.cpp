// The memory provider: its own copy when asked, the caller's block when not,
// and reads that never leave the block.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "dravel/fw/media/SoundResource.h"

namespace tvn::sound {
namespace {

// Reads through one helper that turns the provider's outcome into a string: a negative return
// becomes "error", any other return cuts the buffer to the count given. A short read, an empty
// read and a refused one thus differ in a single comparison. The tests overwrite and then empty
// the source block to see which provider follows it, and move offsets around and past a ten-byte
// block.
std::string readAll(ISoundResourceProvider& provider, std::int32_t offset, std::int32_t size)
{
    std::string out(std::size_t(size), '\0');
    const std::int32_t got = provider.readData({"any"}, offset, out.data(), size);
    return got < 0 ? "error" : out.substr(0, std::size_t(got));
}

TEST(SoundResourceProviderMemory, KeepsItsCopyOrReadsTheCallersBlock)
{
    std::vector<char> block{'a', 'b', 'c', 'd', 'e'};
    SoundResourceProviderMemory copied(block.data(), block.size(), true);
    SoundResourceProviderMemory borrowed(block.data(), block.size(), false);
    std::memcpy(block.data(), "VWXYZ", 5);
    EXPECT_EQ(readAll(copied, 0, 5), "abcde");
    EXPECT_EQ(readAll(borrowed, 0, 5), "VWXYZ");
    // Assigning an empty list may keep the allocation, so shrink_to_fit asks for its release. From
    // here on borrowed may point at freed memory and must not be read.
    block = {};
    block.shrink_to_fit();
    EXPECT_EQ(readAll(copied, 0, 5), "abcde") << "the caller's buffer is gone";
    EXPECT_EQ(copied.getSize({"whatever id"}), 5);
}

TEST(SoundResourceProviderMemory, ReadsStayInsideTheBlock)
{
    const char bytes[] = "0123456789";
    SoundResourceProviderMemory provider(bytes, 10, true);
    struct Case {
        std::int32_t offset;
        std::int32_t size;
        const char* expected;
    };
    const Case cases[] = {
        {0, 4, "0123"},                                    // inside
        {7, 10, "789"},                                    // only what remains
        {10, 4, ""},                                       // at the end
        {std::numeric_limits<std::int32_t>::max(), 4, ""}, // far past it
        {-1, 4, "error"},                                  // before the start
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readAll(provider, c.offset, c.size), c.expected) << c.offset << "+" << c.size;
    }
    // A negative size cannot go through readAll, where the cast to size_t would ask for a huge
    // string.
    std::string out(4, '\0');
    EXPECT_EQ(provider.readData({}, 2, out.data(), -1), -1);

    SoundResourceProviderMemory empty(nullptr, 100, true);
    EXPECT_EQ(empty.getSize({}), 0);
}

} // namespace
} // namespace tvn::sound
