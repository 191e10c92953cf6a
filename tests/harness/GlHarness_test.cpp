// The GL fixture itself: a context on the shared display, exact read-back,
// and a golden comparison that really fails on a wrong picture.
#include "GlTestFixture.h"
#include "ImageCompare.h"

namespace dravel::test {
namespace {

class GlHarness : public GlTestFixture {
protected:
    // Dark blue background, a red square over the left half of the top half.
    void drawScene()
    {
        glClearColor(0.0f, 0.0f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, kHeight, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor4ub(255, 0, 0, 255);
        glBegin(GL_QUADS);
        glVertex2i(0, 0);
        glVertex2i(kWidth / 2, 0);
        glVertex2i(kWidth / 2, kHeight / 2);
        glVertex2i(0, kHeight / 2);
        glEnd();
        glFinish();
    }
};

TEST_F(GlHarness, ReadsBackWhatWasDrawn)
{
    drawScene();
    RgbaImage image = readPixels();
    const uint8_t* topLeft = image.at(1, 1);
    EXPECT_EQ(topLeft[0], 255);
    EXPECT_EQ(topLeft[1], 0);
    EXPECT_EQ(topLeft[2], 0);
    const uint8_t* bottomRight = image.at(kWidth - 1, kHeight - 1);
    EXPECT_EQ(bottomRight[0], 0);
    EXPECT_EQ(bottomRight[1], 0);
    EXPECT_EQ(bottomRight[2], 128);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlHarness, GoldenComparisonHonoursTolerance)
{
    drawScene();
    RgbaImage image = readPixels();
    EXPECT_TRUE(matchesGolden(image, "harness_quad.ppm", 0));

    RgbaImage nudged = image;
    nudged.pixels[0] += 2; // red 255 wraps to 1: far off
    EXPECT_FALSE(matchesGolden(nudged, "harness_quad.ppm", 3));

    RgbaImage slightly = image;
    slightly.pixels[(5 * kWidth + 20) * 4 + 2] += 3; // blue 128 -> 131
    EXPECT_TRUE(matchesGolden(slightly, "harness_quad.ppm", 3));
    EXPECT_FALSE(matchesGolden(slightly, "harness_quad.ppm", 2));
}

} // namespace
} // namespace dravel::test
