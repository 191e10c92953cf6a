// The opening movie's file name by memory size, and the memory text it is
// read from.
#include "game/app/media/MovieFileName.h"

#include <gtest/gtest.h>

namespace mirel::app::media {
namespace {

TEST(MovieFileName, SizeVariantAndBase)
{
    struct Case {
        const char* name;
        std::int64_t megabytes;
        const char* file;
    };
    const Case cases[] = {
        {"op02", 4096, "op02h.ogv"},
        {"op02", 2049, "op02h.ogv"},
        {"op02", 2048, "op02.ogv"},
        {"op02", 1536, "op02.ogv"},
        {"op02", 1025, "op02.ogv"},
        {"op02", 1024, "op02s.ogv"},
        {"op02", 0, "op02s.ogv"},
        {"movie/op03_title", 1536, "op03.ogv"},
        // The first base in the list wins, not the first in the name.
        {"op03_op01", 1536, "op01.ogv"},
        // Thumbnail movies are opened under their own name.
        {"x_thumb", 4096, "x_thumb"},
        {"op01_thumb", 512, "op01_thumb"},
        // No known opening: only the suffix is left.
        {"zzz", 4096, "h.ogv"},
        {"", 1536, ".ogv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(movieFileName(c.name, c.megabytes), c.file) << c.name << " at " << c.megabytes << " MB";
    }
}

TEST(MovieFileName, MemoryTextIsItsLeadingNumber)
{
    EXPECT_EQ(memoryMegabytes("4096MB"), 4096);
    EXPECT_EQ(memoryMegabytes(" 1536MB"), 1536);
    EXPECT_EQ(memoryMegabytes("MB"), 0);
    EXPECT_EQ(memoryMegabytes(""), 0);
}

} // namespace
} // namespace mirel::app::media
