/*
 * Checks the image record shared between loader parts: its fixed-size name, the release of its
 * pixel data with the last shared pointer, and the text of its resource dump.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CapturingSink.h"
#include "game/app/loader/FileImage.h"
#include "orlet/OlMemory.h"

namespace mirel::app::loader {
namespace {

TEST(FileImage, NameIsCutToFitWithItsTerminator)
{
    auto image = FileImage::create();
    const std::string longName(300, 'n');
    image->setName(longName.c_str());
    EXPECT_EQ(std::string(image->name), longName.substr(0, FileImage::kNameCapacity - 1));
    // A shorter name over a longer one needs its own terminator, or the old n's would show behind
    // it.
    image->setName("bg.png");
    EXPECT_EQ(std::string(image->name), "bg.png");
}

TEST(FileImage, DataIsReleasedWithTheLastHolder)
{
    const std::uint32_t blocksBefore = orlet::OlMemoryProvider::getBlockCount();
    {
        auto image = FileImage::create();
        image->data = allocateZeroedBytes(64);
        image->size = 64;
        const std::shared_ptr<FileImage> second = image;
        // The second holder must keep the bytes alive; the inner scope then ends it before blocks
        // are counted.
        image.reset();
        EXPECT_EQ(second->data[63], 0);
    }
    EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocksBefore);
}

TEST(FileImage, ResourceDumpLines)
{
    auto image = FileImage::create();
    image->setName("bg001.webp");
    image->data = allocateBytes(4);
    dravel::test::CapturingSink sink;
    logResourceDumpHeading();
    logResourceDumpEntry(*image, "layer", 104);
    char expected[128];
    // The pointer is printed with the same %p, whose form depends on the platform. The leading
    // bracket ties the text to the end of the log prefix.
    std::snprintf(expected, sizeof expected, "]name <bg001.webp> hint <layer> pointer <%p> handle <104>",
                  static_cast<const void*>(image->data.get()));
    EXPECT_TRUE(sink.contains("[zym][info][FileImage.cpp:"));
    EXPECT_TRUE(sink.contains("]*** DUMP Resources ***"));
    EXPECT_TRUE(sink.contains(expected));
}

} // namespace
} // namespace mirel::app::loader
