// GUI quads and sectors drawn through the real draw layer and read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "DrawTestFixture.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"
#include "../../tvngui/src/draw/GuiDraw.h"

namespace tvn::gui {
namespace {

using namespace orlet::dw;

class GuiDrawGl : public DrawTestFixture {
protected:
    void SetUp() override
    {
        DrawTestFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the calls below would still run.
        if (HasFatalFailure()) {
            return;
        }
        setPixelTransform();
        // 2 × 2: red, green on the top row; blue, white below.
        const std::uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        // Nearest filtering keeps each texel's colour unmixed, so that the pixel checks can ask
        // for exact values.
        OlTexture::create(texture_, kTextureRgba8888, 2, 2, texels, kFilterNearest, kWrapClamp);
        ASSERT_TRUE(texture_);
        OlDwApi::clear(0xFF000000u);
    }

    void TearDown() override
    {
        // Released here, while the base fixture is still set up; the member's own destructor would
        // run only after the base TearDown.
        texture_.release();
        DrawTestFixture::TearDown();
    }

    static void expectPixel(const dravel::test::RgbaImage& image, int x, int y, std::uint8_t r, std::uint8_t g,
                            std::uint8_t b)
    {
        const std::uint8_t* p = image.at(x, y);
        // Compared as int so that a failure prints numbers rather than characters; alpha is left
        // out.
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{r, g, b})) << "at " << x << "," << y;
    }

    OlRefPtr<OlTexture> texture_;
};

TEST_F(GuiDrawGl, WholeTextureQuadKeepsTheImageUpright)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An all-NaN region takes the whole texture, so each texel covers 16 × 16 pixels and each
    // point below lies well inside one of them.
    GuiDraw::drawTexturePixels(texture_.get(), {nan, nan, nan, nan}, {0, 0, 32, 32}, Matrix4::identity(), {}, false);
    OlDwQueue::getInstance().flushExplicit();
    const dravel::test::RgbaImage image = readPixels();
    expectPixel(image, 4, 4, 255, 0, 0);
    expectPixel(image, 28, 4, 0, 255, 0);
    expectPixel(image, 4, 28, 0, 0, 255);
    expectPixel(image, 28, 28, 255, 255, 255);
}

TEST_F(GuiDrawGl, HalfSectorFillsTheRightHalfOfTheDiamond)
{
    OlDwApi::getDrawEnv()->color[0] = 0.0f; // the draw colour tints: no red
    // Centre (16, 16), radius 16: (22, 12) is 6 + 4 = 10 away along the axes and inside, (30, 2)
    // is 14 + 14 = 28 away and outside.
    GuiDraw::drawTextureSector(texture_.get(), {}, {0, 0, 32, 32}, Matrix4::identity(), {}, 0.5f, 0, 0);
    OlDwQueue::getInstance().flushExplicit();
    const dravel::test::RgbaImage image = readPixels();
    expectPixel(image, 22, 12, 0, 255, 0);   // green texel
    expectPixel(image, 22, 20, 0, 255, 255); // white texel tinted
    expectPixel(image, 10, 12, 0, 0, 0);     // left half: not swept
    expectPixel(image, 30, 2, 0, 0, 0);      // outside the diamond
}

} // namespace
} // namespace tvn::gui
