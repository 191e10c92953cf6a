// The screen drawing utilities on a real GL context, read back pixel by
// pixel: where a textured quad's texels land, its transform and viewport,
// and how its colour and alpha blend.
#include "dravel/fw/draw/DrawUtil.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>

#include "GlTestFixture.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlTexture.h"

namespace dravel::fw::DrawUtil {
namespace {

using orlet::dw::OlRefPtr;
using orlet::dw::OlTexture;
using orlet::dw::OlDwApi::getViewport;
using Rgb = std::array<int, 3>;

// Runs each test on a fresh black target covered by the whole viewport, with the drawing library
// started after the base fixture's set-up and shut down before its tear-down.
class DrawUtil : public test::GlTestFixture {
protected:
    void SetUp() override
    {
        GlTestFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // checked here before the library is started.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(orlet::dw::OlDwApi::initialize(&userContext_), 0);
        // Set only after initialize has succeeded. GoogleTest runs TearDown even when SetUp
        // failed, and the flag keeps finalize from running without a matching start.
        initialized_ = true;
        orlet::dw::OlDwApi::setViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void TearDown() override
    {
        if (initialized_) {
            orlet::dw::OlDwApi::finalize();
        }
        GlTestFixture::TearDown();
    }

    // Top row red, green; bottom row blue, white; all opaque.
    static OlRefPtr<OlTexture> quadrants()
    {
        // Four bytes per texel, with the top row first. Four different colours make a flipped or
        // mirrored quad show up.
        const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        OlRefPtr<OlTexture> texture;
        // Nearest sampling keeps the border between texels sharp, so pixels can be compared
        // exactly. The callers check the returned pointer before drawing.
        OlTexture::createNearest(texture, orlet::dw::kTextureRgba8888, 2, 2, pixels);
        return texture;
    }

    int userContext_ = 0;
    bool initialized_ = false;
};

::testing::AssertionResult pixelIs(const test::RgbaImage& image, int x, int y, Rgb expected, int tolerance = 0)
{
    const std::uint8_t* p = image.at(x, y);
    // Only red, green and blue are compared; the target's alpha is left out of the check.
    for (int c = 0; c < 3; ++c) {
        if (std::abs(p[c] - expected[c]) > tolerance) {
            // The bytes are cast to int because a stream would print them as characters.
            return ::testing::AssertionFailure()
                   << "pixel (" << x << "," << y << ") is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2])
                   << ", expected " << expected[0] << "," << expected[1] << "," << expected[2];
        }
    }
    return ::testing::AssertionSuccess();
}

constexpr std::array<float, 16> kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

TEST_F(DrawUtil, TexelsLandInTheScreenRectangleTopRowFirst)
{
    const OlRefPtr<OlTexture> texture = quadrants();
    ASSERT_TRUE(texture);
    // The 16 by 16 rectangle gives each texel 8 by 8 pixels. Its right and bottom edges are
    // exclusive, so red covers 8 to 15, green starts at column 16 and the last pixel drawn is 23.
    drawTexturedQuad(texture.get(), {0, 0, 1, 1}, {8, 8, 24, 24}, kIdentity, 1.0f, kWidth, kHeight);

    const test::RgbaImage image = readPixels();
    EXPECT_TRUE(pixelIs(image, 8, 8, kRed));
    EXPECT_TRUE(pixelIs(image, 15, 15, kRed));
    EXPECT_TRUE(pixelIs(image, 16, 8, kGreen));
    EXPECT_TRUE(pixelIs(image, 8, 16, kBlue));
    EXPECT_TRUE(pixelIs(image, 23, 23, kWhite));
    // Points just outside the edges, and the far corner of the target, must keep the clear colour.
    for (const auto& [x, y] : {std::pair{7, 7}, std::pair{24, 12}, std::pair{12, 24}, std::pair{31, 31}}) {
        EXPECT_TRUE(pixelIs(image, x, y, kBlack));
    }
}

TEST_F(DrawUtil, TextureSubRectangleAfterTheTransformOnTheWholeScreen)
{
    const OlRefPtr<OlTexture> texture = quadrants();
    ASSERT_TRUE(texture);
    // A smaller viewport before: the quad still draws over the screen's,
    // and the smaller one is back afterwards.
    orlet::dw::OlDwApi::setViewport(0, 0, 16, 16);
    std::array<float, 16> shift = kIdentity; // column-major: translation in 12 and 13
    shift[12] = 16.0f;
    shift[13] = 8.0f;
    // The texture rectangle selects the top right quarter, which is green alone. The 8 by 8 quad
    // at the origin is moved by (16, 8) and so covers columns 16 to 23 and rows 8 to 15.
    drawTexturedQuad(texture.get(), {0.5f, 0.0f, 1.0f, 0.5f}, {0, 0, 8, 8}, shift, 1.0f, kWidth, kHeight);

    EXPECT_EQ(getViewport(), (orlet::dw::OlGlBox{0, 0, 16, 16}));
    const test::RgbaImage image = readPixels();
    EXPECT_TRUE(pixelIs(image, 16, 8, kGreen));
    EXPECT_TRUE(pixelIs(image, 23, 15, kGreen));
    EXPECT_TRUE(pixelIs(image, 15, 8, kBlack));
    EXPECT_TRUE(pixelIs(image, 24, 15, kBlack));
    EXPECT_TRUE(pixelIs(image, 16, 16, kBlack));
    // This is where the quad would have landed without the transform.
    EXPECT_TRUE(pixelIs(image, 4, 4, kBlack));
}

TEST_F(DrawUtil, DrawColourAndAlphaBlendOverTheScreen)
{
    const std::uint8_t white[] = {255, 255, 255, 255};
    OlRefPtr<OlTexture> texture;
    OlTexture::createNearest(texture, orlet::dw::kTextureRgba8888, 1, 1, white);
    ASSERT_TRUE(texture);
    // The draw colour is state of the library, not an argument, and it tints the quads drawn after
    // it is set. Red is left as it was.
    orlet::dw::OlDrawEnv& env = *orlet::dw::OlDwApi::getDrawEnv();
    env.color[1] = 0.5f;
    env.color[2] = 0.0f;
    env.color[3] = 0.0f; // the quad's alpha is its own

    drawTexturedQuad(texture.get(), {0, 0, 1, 1}, {0, 0, 16, 32}, kIdentity, 0.5f, kWidth, kHeight);
    // Above 1 clamps to opaque.
    drawTexturedQuad(texture.get(), {0, 0, 1, 1}, {16, 0, 32, 32}, kIdentity, 3.0f, kWidth, kHeight);

    // Vertex colour (255, 127, 0) with alpha 127 over black.
    const test::RgbaImage image = readPixels();
    // Half alpha becomes 127, so red is 255 * 127 / 255 = 127 and green 127 * 127 / 255, about 63.
    // The tolerance of 1 allows for rounding in the blend.
    EXPECT_TRUE(pixelIs(image, 8, 16, {127, 63, 0}, 1));
    EXPECT_TRUE(pixelIs(image, 24, 16, {255, 127, 0}, 1));
}

TEST_F(DrawUtil, ScreenColourBlendsByTheFlag)
{
    drawScreenColor(0, 0, 255, 255, true, 0.0f);
    // Alpha 128 is about 0.502, so red gives 128 and the blue below keeps 255 * 0.498, about 127.
    // An aspect of 0 covers the whole viewport, as both corners show.
    drawScreenColor(255, 0, 0, 128, true, 0.0f);
    const test::RgbaImage image = readPixels();
    EXPECT_TRUE(pixelIs(image, 0, 0, {128, 0, 127}, 1));
    EXPECT_TRUE(pixelIs(image, 31, 31, {128, 0, 127}, 1));

    // Unblended, the colour replaces what is there whatever its alpha.
    drawScreenColor(0, 255, 0, 16, false, 0.0f);
    EXPECT_TRUE(pixelIs(readPixels(), 16, 16, kGreen));
}

// A positive aspect shrinks the filled area to the largest centred rectangle of that shape,
// measured against the viewport and not the whole target.
TEST_F(DrawUtil, ScreenColorCentredBand)
{
    // A 4:3 viewport: the bottom 32 × 24 of the target, image rows 8 to 31.
    struct Case {
        float aspect;
        int firstColumn, lastColumn, firstRow, lastRow;
    };
    // For 16:9 the height is 32 * 9 / 16 = 18 of 24, leaving 3 rows above and below: 8 + 3 = 11 to
    // 28. For 1:1 the width is 24 of 32, leaving 4 columns on each side: 4 to 27. Both ends are
    // inclusive. The viewport's own aspect of 4:3 fills it, as 0 does.
    for (const Case& c : {Case{16.0f / 9.0f, 0, 31, 11, 28}, // full width, 0.75 of the height
                          Case{1.0f, 4, 27, 8, 31},          // full height, 0.75 of the width
                          Case{0.0f, 0, 31, 8, 31}, Case{4.0f / 3.0f, 0, 31, 8, 31}}) {
        // Removes the band of the case before; a clear is not limited by the viewport, so the rows
        // outside it become black too.
        glClear(GL_COLOR_BUFFER_BIT);
        orlet::dw::OlDwApi::setViewport(0, 0, kWidth, 24);
        drawScreenColor(255, 255, 255, 255, true, c.aspect);
        const test::RgbaImage image = readPixels();
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= c.firstColumn && x <= c.lastColumn && y >= c.firstRow && y <= c.lastRow;
                // Each pixel of the target is checked, so a band that is one row off or spills out
                // of the viewport fails. ASSERT stops at the first wrong pixel instead of
                // reporting hundreds.
                ASSERT_TRUE(pixelIs(image, x, y, inside ? kWhite : kBlack)) << "aspect " << c.aspect;
            }
        }
    }
}

} // namespace
} // namespace dravel::fw::DrawUtil
