/*
 * Round-trips a small lossless WebP through the decoder, then feeds it broken files and checks
 * that they yield no pixels and leave no memory blocks behind.
 */
#include <gtest/gtest.h>

#include "DecoderTestImages.h"
#include "game/app/loader/ImageDecoder.h"
#include "orlet/OlMemory.h"

namespace mirel::app::loader {
namespace {

using test::Bytes;

TEST(Decoder, LosslessWebpKeepsAlpha)
{
    const Bytes rgba = {
        // The encoder zeroes the colour of fully transparent pixels.
        0, 0, 0, 0, 0, 255, 0, 64, 0, 0, 255, 128, 10, 20, 30, 200, 40, 50, 60, 255, 70, 80, 90, 1,
    };
    const Bytes file = test::encodeLosslessWebp(rgba, 3, 2);
    ASSERT_FALSE(file.empty());

    // Goes in as the file's length and comes back as the pixel byte count, here 3 * 2 * 4 = 24, so
    // it must be set before the call.
    std::int32_t size = static_cast<std::int32_t>(file.size());
    std::int32_t width = 0;
    std::int32_t height = 0;
    const OlBytes pixels = Decoder::decodeWebp(test::toOlBytes(file), size, width, height);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(size, 24);
    EXPECT_EQ(test::pixelBytes(pixels, size), rgba);
}

TEST(Decoder, BadWebpsAreRefusedWithoutLeaks)
{
    const Bytes good = test::encodeLosslessWebp(Bytes(4 * 4 * 4, 0x55), 4, 4);
    // A file cut in half, one cut after its 12-byte RIFF header, a bare header with size 0, and
    // bytes with no signature.
    const Bytes cases[] = {
        Bytes(good.begin(), good.begin() + good.size() / 2),
        Bytes(good.begin(), good.begin() + 12),
        Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'},
        Bytes(64, 0xFF),
    };
    for (const Bytes& file : cases) {
        SCOPED_TRACE(file.size());
        const std::uint32_t blocksBefore = orlet::OlMemoryProvider::getBlockCount();
        std::int32_t size = static_cast<std::int32_t>(file.size());
        // A value no decode would produce, so a refused file that still wrote the width shows up.
        std::int32_t width = -7;
        std::int32_t height = -7;
        EXPECT_FALSE(Decoder::decodeWebp(test::toOlBytes(file), size, width, height));
        EXPECT_EQ(width, -7);
        EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocksBefore);
    }
}

} // namespace
} // namespace mirel::app::loader
