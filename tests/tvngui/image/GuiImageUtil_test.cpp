// Aspect fitting, nearest resampling and the two blurs of the image helpers.
#include "tvn/gui/GuiImageUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../../../tvngui/src/draw/GuiDrawTypes.h"

namespace tvn::gui {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Colour and alpha are given apart because the two blurs treat alpha differently.
Bytes uniformImage(int width, int height, std::uint8_t value, std::uint8_t alpha)
{
    Bytes image;
    for (int i = 0; i < width * height; ++i) {
        image.insert(image.end(), {value, value, value, alpha});
    }
    return image;
}

Bytes pixelAt(const Bytes& image, int width, int x, int y)
{
    const auto start = image.begin() + (y * width + x) * 4;
    return Bytes(start, start + 4);
}

TEST(GuiImageUtil, FitRectKeepAspectGrowsOneAxisAroundTheBoxCentre)
{
    struct Case {
        GuiRectF image, box, expected;
    };
    // The result covers the box, and the axis that grows stays centred. For the 40 x 10 image in
    // the 20 x 100 box the height stays 100, the width becomes 100 * 4 = 400, and the centre x =
    // 10 puts it at -190 to 210. The box of zero width is returned as it is, where that rule would
    // make it 60 wide.
    const Case cases[] = {
        // Wide box, square image: the width stays and the result overhangs.
        {{0, 0, 10, 10}, {0, 0, 100, 50}, {0, -25, 100, 75}},
        // Tall box: the height stays.
        {{0, 0, 10, 10}, {0, 0, 50, 100}, {-25, 0, 75, 100}},
        {{0, 0, 40, 10}, {0, 0, 20, 100}, {-190, 0, 210, 100}},
        // Same aspect, and a box with no height or width: the box itself.
        {{0, 0, 20, 10}, {5, 5, 45, 25}, {5, 5, 45, 25}},
        {{0, 0, 20, 10}, {0, 0, 0, 30}, {0, 0, 0, 30}},
    };
    for (const Case& c : cases) {
        const GuiRectF r = GuiImageUtil::fitRectKeepAspect(c.image, c.box);
        // Exact comparison works because these inputs give whole numbers that float holds exactly.
        EXPECT_EQ((std::vector<float>{r.x0, r.y0, r.x1, r.y1}),
                  (std::vector<float>{c.expected.x0, c.expected.y0, c.expected.x1, c.expected.y1}))
            << c.box.x1 << "x" << c.box.y1;
    }
}

TEST(GuiImageUtil, ResampleTakesNearestPixelsOfTwoOrFourBytes)
{
    // Pixel (x, y) of a 3 × 2 source holds x + 10 y in every byte.
    for (const int bpp : {2, 4}) {
        SCOPED_TRACE(bpp);
        Bytes source;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                source.insert(source.end(), static_cast<size_t>(bpp), static_cast<std::uint8_t>(x + 10 * y));
            }
        }
        // 3 × 2 → 5 × 3: columns (int)(j × 3 / 5) = 0 0 1 1 2, rows (int)(2 / 3 × i) = 0 0 1.
        Bytes target(5 * 3 * static_cast<size_t>(bpp), 0xEE);
        // The target starts as 0xEE, which no source pixel holds (the largest is 12), so an
        // unwritten byte fails. The last target pixel (4, 2) comes from source pixel (2, 1) and
        // must be 12.
        GuiImageUtil::resample(source.data(), 3, 2, target.data(), 5, 3, bpp);
        const int columns[5] = {0, 0, 1, 1, 2};
        const int rows[3] = {0, 0, 1};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 5; ++j) {
                for (int b = 0; b < bpp; ++b) {
                    EXPECT_EQ(target[static_cast<size_t>((i * 5 + j) * bpp + b)], columns[j] + 10 * rows[i])
                        << i << "," << j;
                }
            }
        }
    }
}

TEST(GuiImageUtil, ResampleLeavesOtherPixelSizesUntouched)
{
    for (const int bpp : {1, 3, 8}) {
        // Both buffers are sized for 8 bytes per pixel, the largest size tried, so they are big
        // enough for each of the three calls.
        const Bytes source(4 * 4 * 8, 0x11);
        Bytes target(2 * 2 * 8, 0xEE);
        GuiImageUtil::resample(source.data(), 4, 4, target.data(), 2, 2, bpp);
        EXPECT_EQ(target, Bytes(2 * 2 * 8, 0xEE)) << bpp;
    }
}

TEST(GuiImageUtil, FilterADarkensTwoPixelsInAndSetsAlpha)
{
    // The five-wide kernel reaches two pixels, so a side of 7 leaves a 3 x 3 middle that sees no
    // border. Pixels beyond the edge add nothing and the sum is not rescaled, which darkens the
    // rest. The source alpha of 9 shows that the filter replaces it.
    constexpr int kSide = 7;
    const Bytes white = uniformImage(kSide, kSide, 255, 9);
    Bytes target(white.size(), 0xAB);
    GuiImageUtil::filterA(white.data(), target.data(), kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Bytes p = pixelAt(target, kSide, x, y);
            EXPECT_EQ(p[3], 255);
            const bool inner = x >= 2 && y >= 2 && x < kSide - 2 && y < kSide - 2;
            if (inner) {
                EXPECT_EQ(p[0], 255) << x << "," << y;
            } else {
                EXPECT_LT(p[0], 255) << x << "," << y;
            }
        }
    }
    // Corner: 11 × 11 of 256 weight inside, 255 × 121 / 256 = 120.5 truncated;
    // one in on both axes: 15 × 15 / 256 → 224.1.
    EXPECT_EQ(pixelAt(target, kSide, 0, 0), (Bytes{120, 120, 120, 255}));
    EXPECT_EQ(pixelAt(target, kSide, 1, 1), (Bytes{224, 224, 224, 255}));
}

TEST(GuiImageUtil, FilterBKeepsAlpha)
{
    constexpr int kSide = 4;
    Bytes white = uniformImage(kSide, kSide, 255, 0);
    for (size_t i = 3; i < white.size(); i += 4) {
        // Each pixel gets its own alpha, from 3 to 63 in steps of 4, so an alpha taken from
        // another pixel would be seen.
        white[i] = static_cast<std::uint8_t>(i);
    }
    Bytes target(white.size(), 0xAB);
    GuiImageUtil::filterB(white.data(), target.data(), kSide, kSide);
    for (size_t i = 3; i < target.size(); i += 4) {
        EXPECT_EQ(target[i], white[i]);
    }
    // One pixel in keeps 255; an edge keeps 12 of 16 (191.25), a corner 9 of 16 (143.4).
    EXPECT_EQ(pixelAt(target, kSide, 1, 1)[0], 255);
    EXPECT_EQ(pixelAt(target, kSide, 2, 2)[1], 255);
    EXPECT_EQ(pixelAt(target, kSide, 1, 0)[2], 191);
    EXPECT_EQ(pixelAt(target, kSide, 0, 0)[0], 143);
}

TEST(GuiImageUtil, FiltersWeighNeighboursByTheBinomialKernels)
{
    // A single impulse of 255 in channel 1 spreads as (a × b) / 256 (filterA)
    // or (a × b) / 16 (filterB), truncated; the other channels stay 0.
    struct Case {
        void (*filter)(const std::uint8_t*, std::uint8_t*, int, int);
        std::vector<int> binomial;
        int norm;
    };
    const Case cases[] = {{GuiImageUtil::filterA, {1, 4, 6, 4, 1}, 256}, {GuiImageUtil::filterB, {1, 2, 1}, 16}};
    for (const Case& c : cases) {
        // The picture is as large as the kernel, so an impulse in the middle lays out the whole
        // kernel exactly once.
        const int side = static_cast<int>(c.binomial.size());
        Bytes image(static_cast<size_t>(side * side * 4), 0);
        // This is the second byte of the middle pixel: index 49 for side 5 and 17 for side 3.
        image[static_cast<size_t>((side / 2 * side + side / 2) * 4 + 1)] = 255;
        Bytes target(image.size(), 0xAB);
        c.filter(image.data(), target.data(), side, side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const Bytes p = pixelAt(target, side, x, y);
                EXPECT_EQ(p[0], 0);
                // The division comes last so that truncation happens once. The centre gives 255 *
                // 36 / 256 = 35 for filterA and 255 * 4 / 16 = 63 for filterB, and the corner of
                // filterA falls to 0. Alpha is not compared, since the filters differ on it.
                EXPECT_EQ(p[1], 255 * c.binomial[y] * c.binomial[x] / c.norm) << side << ": " << x << "," << y;
                EXPECT_EQ(p[2], 0);
            }
        }
    }
}

} // namespace
} // namespace tvn::gui
