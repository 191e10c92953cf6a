/*
 * Checks the decoder's resize and blur on small RGBA images built in memory, with expected pixels
 * worked out by hand. Input bytes are copied into an allocator block, passed to the decoder, and
 * the result is read back pixel by pixel. The resize tests use an image whose pixels encode their
 * own coordinates, so a wrong sample shows where it came from. The blur tests use a flat grey and
 * a single bright point, which expose the border handling and the kernel.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "DecoderTestImages.h"
#include "game/app/loader/ImageDecoder.h"

namespace mirel::app::loader {
namespace {

using test::Bytes;

// Pixel (x, y) of a width-wide RGBA buffer.
Bytes pixelAt(const OlBytes& pixels, std::int32_t width, std::int32_t x, std::int32_t y)
{
    // `width` must be that of the buffer being read, so after a resize it is the new width.
    const std::uint8_t* p = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
    return Bytes(p, p + 4);
}

// A width x height image whose pixel (x, y) is {x, y, 100 + x + 10 y, 7}.
Bytes coordinateImage(std::int32_t width, std::int32_t height)
{
    Bytes image;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            // The largest image used here, 5 x 4, reaches 100 + 4 + 30 = 134, so the value fits in
            // a byte. The constant 7 shows that the fourth channel is copied too.
            image.insert(image.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                       static_cast<std::uint8_t>(100 + x + 10 * y), 7});
        }
    }
    return image;
}

TEST(Decoder, ResizeTakesNearestSamplesWithTruncation)
{
    struct Case {
        std::int32_t width, height;
        float scale;
        std::int32_t newWidth, newHeight;
        // Source coordinates expected at output columns and rows.
        std::vector<std::int32_t> sourceColumns, sourceRows;
    };
    // Sizes and source positions are both cut down. For 5 x 4 by 0.4 the width is 2 and the height
    // 1.6, so 1; column 1 reads 1 / 0.4 = 2.5, so source column 2.
    const Case cases[] = {
        {3, 3, 0.5f, 1, 1, {0}, {0}},
        {3, 3, 2.0f, 6, 6, {0, 0, 1, 1, 2, 2}, {0, 0, 1, 1, 2, 2}},
        {4, 2, 0.75f, 3, 1, {0, 1, 2}, {0}},
        {5, 4, 0.4f, 2, 1, {0, 2}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " by " << c.scale);
        std::int32_t width = c.width;
        std::int32_t height = c.height;
        const OlBytes scaled =
            Decoder::resizeImage(test::toOlBytes(coordinateImage(c.width, c.height)), width, height, c.scale);
        ASSERT_TRUE(scaled);
        ASSERT_EQ(width, c.newWidth);
        ASSERT_EQ(height, c.newHeight);
        for (std::int32_t i = 0; i < height; ++i) {
            for (std::int32_t j = 0; j < width; ++j) {
                const std::int32_t sx = c.sourceColumns[static_cast<std::size_t>(j)];
                const std::int32_t sy = c.sourceRows[static_cast<std::size_t>(i)];
                EXPECT_EQ(pixelAt(scaled, width, j, i),
                          (Bytes{static_cast<std::uint8_t>(sx), static_cast<std::uint8_t>(sy),
                                 static_cast<std::uint8_t>(100 + sx + 10 * sy), 7}));
            }
        }
    }
}

TEST(Decoder, ResizeRefusesUnusableSizesAndKeepsTheOldOne)
{
    // A negative scale gives negative sides. 1e9 gives sides of 2e9, which fit in 32 bits although
    // their product does not. NaN fails every ordered comparison.
    for (const float scale : {-1.0f, 1e9f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(scale);
        std::int32_t width = 2;
        std::int32_t height = 2;
        EXPECT_FALSE(Decoder::resizeImage(test::toOlBytes(coordinateImage(2, 2)), width, height, scale));
        EXPECT_EQ(width, 2);
        EXPECT_EQ(height, 2);
    }
}

TEST(Decoder, BlurCorner121)
{
    // Uniform grey: the interior keeps its value; at a corner only 121/256 of
    // the weights fall inside the image, along an edge (not near a corner)
    // 176/256.
    constexpr std::int32_t kSide = 6;
    Bytes grey;
    for (int i = 0; i < kSide * kSide; ++i) {
        grey.insert(grey.end(), {200, 200, 200, 0});
    }
    const OlBytes blurred = Decoder::blurImage(test::toOlBytes(grey), kSide, kSide);
    ASSERT_TRUE(blurred);
    // Per axis 6 + 4 + 1 = 11 of 16 weights lie inside, so 11 * 11 = 121 at the corner and 11 * 16
    // = 176 at the edge. 94.5 and 137.5 are cut, not rounded.
    EXPECT_EQ(pixelAt(blurred, kSide, 0, 0), (Bytes{94, 94, 94, 255})); // 200 * 121 / 256
    EXPECT_EQ(pixelAt(blurred, kSide, 5, 5), (Bytes{94, 94, 94, 255}));
    EXPECT_EQ(pixelAt(blurred, kSide, 2, 0), (Bytes{137, 137, 137, 255})); // 200 * 176 / 256
    EXPECT_EQ(pixelAt(blurred, kSide, 2, 2), (Bytes{200, 200, 200, 255}));
    EXPECT_EQ(pixelAt(blurred, kSide, 3, 3), (Bytes{200, 200, 200, 255}));
    // The input alpha is 0, so the blur sets it to 255 instead of filtering it.
    for (int i = 0; i < kSide * kSide; ++i) {
        EXPECT_EQ(blurred[static_cast<std::size_t>(i) * 4 + 3], 255);
    }
}

TEST(Decoder, BlurSpreadsEachChannelByTheBinomialWeights)
{
    // A single red impulse shows the kernel: weight (a * b) / 256 at offset
    // (dy, dx) with a, b from (1 4 6 4 1); green and blue stay 0.
    Bytes image(5 * 5 * 4, 0);
    // The red byte of the centre pixel (2, 2), from which the 5 x 5 kernel exactly covers the
    // image.
    image[(2 * 5 + 2) * 4] = 255;
    const OlBytes blurred = Decoder::blurImage(test::toOlBytes(image), 5, 5);
    ASSERT_TRUE(blurred);
    const int binomial[5] = {1, 4, 6, 4, 1};
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Multiplying before dividing keeps the precision: the centre is 255 * 36 / 256 = 35,
            // a corner 255 / 256 = 0.
            const auto red = static_cast<std::uint8_t>(255 * binomial[y] * binomial[x] / 256);
            EXPECT_EQ(pixelAt(blurred, 5, x, y), (Bytes{red, 0, 0, 255})) << x << "," << y;
        }
    }
}

} // namespace
} // namespace mirel::app::loader
