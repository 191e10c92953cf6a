// The draw layer on a real GL context: state wrappers, the queue's draws
// read back from the framebuffer.
#include "DrawTestFixture.h"
#include "ImageCompare.h"
#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlShaderSet.h"
#include "orlet/OlTexture.h"

#include <gtest/gtest.h>

namespace orlet::dw {
namespace {

using DrawQueue = DrawTestFixture;
using DrawApi = DrawTestFixture;

// Channels are compared exactly, with no tolerance, and alpha is left out. EXPECT rather than
// ASSERT lets one bad pixel report all three channels.
void expectPixel(const dravel::test::RgbaImage& image, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    const std::uint8_t* p = image.at(x, y);
    EXPECT_EQ(p[0], r) << "red at " << x << "," << y;
    EXPECT_EQ(p[1], g) << "green at " << x << "," << y;
    EXPECT_EQ(p[2], b) << "blue at " << x << "," << y;
}

// Fit for names that hold a single value. glGetIntegerv writes as many integers as the name has,
// so GL_SCISSOR_BOX, with its four, would write past value.
GLint integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

TEST_F(DrawQueue, ScissorBox)
{
    OlDwApi::setViewport(0, 0, 1280, 720);
    OlDwQueue& queue = OlDwQueue::getInstance();
    queue.setScissor(true, 10, 20, 100, 50);
    // The queue needs something to draw: a flush with no vertices is skipped, and the scissor
    // recorded by setScissor would not be passed on to GL.
    const auto vertices = quad(0, 0, 1, 1, 0xFFFFFFFFu);
    queue.addTriangleStrip(vertices.data(), 4, nullptr);
    queue.flushExplicit();

    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 10);
    // The queue measures the box from the top edge and GL from the bottom, so y becomes 720 - 20 -
    // 50 = 650, with 720 the viewport height set above.
    EXPECT_EQ(box[1], 650);
    EXPECT_EQ(box[2], 100);
    EXPECT_EQ(box[3], 50);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawQueue, TexturedAndColouredStripsGoOutInOneDraw)
{
    // 2 x 2 texture: red, green on the top row; blue, white below.
    const std::uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    OlRefPtr<OlTexture> texture;
    OlTexture::create(texture, kTextureRgba8888, 2, 2, texels, kFilterNearest, kWrapClamp);
    ASSERT_TRUE(texture);

    // clear reads its colour as 0xAABBGGRR: the 0x40 here is blue 64, which the pixel outside both
    // quads shows below.
    OlDwApi::clear(0xFF400000u); // dark blue
    OlDwQueue& queue = OlDwQueue::getInstance();
    // The queue is shared by the whole process, so its count may still hold flushes from earlier
    // tests.
    queue.resetFlushCount();
    setPixelTransform();
    const auto textured = quad(0, 0, 16, 16, 0xFFFFFFFFu);
    // quad reads its colour the other way round from clear, as 0xRRGGBBAA: FF, FF, 00, FF is red
    // and green without blue.
    const auto plain = quad(16, 16, 32, 32, 0xFFFF00FFu); // yellow
    queue.addTriangleStrip(textured.data(), 4, texture.get());
    queue.addTriangleStrip(plain.data(), 4, nullptr);
    queue.flushExplicit();
    EXPECT_EQ(queue.getFlushCount(), 1);
    // The count taken while the strip was queued has been given back by the flush, which leaves
    // the one held by this test.
    EXPECT_EQ(texture->getRefCount(), 1);

    const dravel::test::RgbaImage image = readPixels();
    // Each texel covers 8 x 8 pixels of the 16 x 16 quad, so coordinate 2 falls in the first texel
    // and 12 in the second. Nearest filtering keeps the colours pure at these points.
    expectPixel(image, 2, 2, 255, 0, 0);
    expectPixel(image, 12, 2, 0, 255, 0);
    expectPixel(image, 2, 12, 0, 0, 255);
    expectPixel(image, 12, 12, 255, 255, 255);
    expectPixel(image, 24, 24, 255, 255, 0);
    // This point lies in neither quad. It keeps the clear colour, so the join between the two
    // strips has not painted here.
    expectPixel(image, 24, 4, 0, 0, 64);
    EXPECT_TRUE(dravel::test::matchesGolden(image, "dw_queue_strips.ppm", 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawQueue, ColourMatrixIsAppliedByItsShaderVariant)
{
    Matrix44 swapRedBlue;
    // Rows are outputs and columns are inputs: row 0 takes red from blue, and row 2 takes blue
    // from red. A full red quad therefore reads back as 0, 0, 255.
    swapRedBlue.at(0, 2) = 1.0f;
    swapRedBlue.at(1, 1) = 1.0f;
    swapRedBlue.at(2, 0) = 1.0f;
    swapRedBlue.at(3, 3) = 1.0f;

    OlDwApi::clear(0xFF000000u);
    OlDwQueue& queue = OlDwQueue::getInstance();
    setPixelTransform();
    // This matrix mixes channels, so it is left to the shader, unlike the purely diagonal one in
    // the tint test below.
    queue.setColorMatrix(swapRedBlue);
    const auto red = quad(0, 0, 32, 32, 0xFF0000FFu);
    queue.addTriangleStrip(red.data(), 4, nullptr);
    queue.flushExplicit();

    const OlShaderVariant* used = OlDwApi::getShaderSet()->getCurrentVariant();
    ASSERT_NE(used, nullptr);
    // Equality also shows that no sampler is counted in the flags, as the strip has no texture.
    EXPECT_EQ(used->flags, kVariantColorMatrix);
    expectPixel(readPixels(), 16, 16, 0, 0, 255);
    EXPECT_TRUE(OlDwApi::getDrawEnv()->colorMatrix.isIdentity()) << "the environment is restored";
}

TEST_F(DrawQueue, TintMatrixIsMultipliedIntoTheVertexColours)
{
    Matrix44 tint;
    tint.at(0, 0) = 0.5f;
    tint.at(1, 1) = 1.0f;
    tint.at(2, 2) = 0.25f;
    tint.at(3, 3) = 1.0f;
    // A white texel multiplies by one, so the pixels show the tinted vertex colour alone while the
    // strip still takes a texture slot.
    const std::uint8_t white[] = {255, 255, 255, 255};
    OlRefPtr<OlTexture> texture;
    OlTexture::create(texture, kTextureRgba8888, 1, 1, white, kFilterNearest, kWrapClamp);
    ASSERT_TRUE(texture);

    OlDwApi::clear(0xFF000000u);
    OlDwQueue& queue = OlDwQueue::getInstance();
    setPixelTransform();
    // A diagonal matrix scales each channel by itself, so it can be worked into the vertices as
    // they are queued. Both strips then share a draw without the matrix variant.
    queue.setColorMatrix(tint);
    const auto textured = quad(0, 0, 16, 32, 0xC864FFFFu); // red 200, green 100, blue 255
    const auto plain = quad(16, 0, 32, 32, 0xFFFFFFFFu);
    queue.addTriangleStrip(textured.data(), 4, texture.get());
    queue.addTriangleStrip(plain.data(), 4, nullptr);
    queue.flushExplicit();

    const OlShaderVariant* used = OlDwApi::getShaderSet()->getCurrentVariant();
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->flags, 1) << "one sampler, no matrix";
    const dravel::test::RgbaImage image = readPixels();
    // 200 x 0.5 = 100, 100 x 1 = 100 and 255 x 0.25 = 63.75, which is stored as 64.
    expectPixel(image, 8, 16, 100, 100, 64);
    expectPixel(image, 24, 16, 128, 255, 64);
    EXPECT_TRUE(OlDwApi::getDrawEnv()->colorMatrix.isIdentity()) << "the environment is restored";
}

TEST_F(DrawQueue, JoinsBetweenLineStripsAreInvisibleWhenBlending)
{
    OlDwApi::clear(0xFF000000u);
    OlDwQueue& queue = OlDwQueue::getInstance();
    queue.resetFlushCount();
    setPixelTransform();
    // Mode 5 weights the source colour by its alpha, so the join, whose vertices have alpha 0,
    // adds nothing to the image.
    queue.setBlendMode(5);
    // y = 4.5 is the centre of pixel row 4, so the line falls on that row and not on the border
    // between two rows.
    const OlDwPoint top[] = {{0, 4.5f, 0}, {10, 4.5f, 0}};
    const OlDwPoint bottom[] = {{0, 20.5f, 0}, {10, 20.5f, 0}};
    queue.addLineStrip(top, 2, 0xFFFFFFFFu);
    queue.addLineStrip(bottom, 2, 0xFFFFFFFFu);
    queue.flushExplicit();
    EXPECT_EQ(queue.getFlushCount(), 1);

    const dravel::test::RgbaImage image = readPixels();
    expectPixel(image, 5, 4, 255, 255, 255);
    expectPixel(image, 5, 20, 255, 255, 255);
    // The join runs diagonally from (10, 4.5) to (0, 20.5).
    for (int y = 8; y <= 17; ++y) {
        // Rows 8 to 17 lie between the two lines, so a lit pixel here can come from the join
        // alone. ASSERT stops at the first one instead of reporting up to 110.
        for (int x = 0; x <= 10; ++x) {
            ASSERT_EQ(image.at(x, y)[0], 0) << "join drawn at " << x << "," << y;
        }
    }
}

TEST_F(DrawApi, WrappersSetTheGlState)
{
    OlDwApi::applyBlendMode(11);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_SRC_ALPHA), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST_ALPHA), GL_ONE);
    // Asked for while blending is on, so an unknown mode that fell back to "off" would be noticed.
    OlDwApi::applyBlendMode(7); // unlisted: nothing changes
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    OlDwApi::applyBlendMode(0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    OlDwApi::applyCullMode(2);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integer(GL_FRONT_FACE), GL_CW);
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);
    OlDwApi::applyCullMode(0);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

    OlDwApi::applyDepthState(true, false);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_FALSE);
    // GL starts with GL_LESS. With GL_LEQUAL a fragment at the same depth as the stored one still
    // passes, so later coplanar draws show.
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);

    OlDwApi::setViewport(3, 4, 20, 10);
    // The outer parentheses keep the preprocessor from splitting the braced list at its commas
    // into extra macro arguments.
    EXPECT_EQ(OlDwApi::getViewport(), (OlGlBox{3, 4, 20, 10}));
    OlDwApi::applyScissor(false, 0, 0, 1, 1);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawApi, RenderTargetTakesTheDrawsAndGivesTheFramebufferBack)
{
    // The binding is read, not assumed to be 0, so the check at the end holds whichever
    // framebuffer was bound at the start.
    const GLint framebuffer = integer(GL_FRAMEBUFFER_BINDING);
    // Values that differ from the target's own 0, 0, 8, 8 box, so a viewport that was not restored
    // shows up after unbinding.
    OlDwApi::setViewport(2, 3, 20, 24);
    OlDwApi::applyScissor(true, 1, 1, 4, 4);
    OlRefPtr<OlTexture> target;
    OlTexture::createNearest(target, kTextureRgba8888, 8, 8, nullptr);
    ASSERT_TRUE(target);

    ASSERT_TRUE(OlDwApi::bindRenderTarget(target.get()));
    EXPECT_TRUE(OlDwApi::isRenderTargetBound());
    EXPECT_NE(integer(GL_FRAMEBUFFER_BINDING), framebuffer);
    EXPECT_EQ(OlDwApi::getViewport(), (OlGlBox{0, 0, 8, 8}));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "a clear reaches the whole target";
    OlDwApi::clear(0x80FF0000u); // blue at half alpha
    std::uint8_t pixel[4] = {};
    // The corner (7, 7) lies outside the 4 x 4 scissor box set earlier, so it would stay uncleared
    // if that scissor still applied.
    glReadPixels(7, 7, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[2], 255);
    EXPECT_EQ(pixel[3], 128);
    // Blending by source alpha adds coverage to the target's alpha; blends
    // of premultiplied colour are left as they are.
    OlDwApi::applyBlendMode(5);
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    // With these factors, alpha 0.5 drawn over alpha 0.5 gives 0.5 + 0.5 x 0.5 = 0.75. A source
    // factor of GL_SRC_ALPHA would give 0.25 + 0.25 = 0.5 and lose coverage.
    EXPECT_EQ(integer(GL_BLEND_SRC_ALPHA), GL_ONE);
    EXPECT_EQ(integer(GL_BLEND_DST_ALPHA), GL_ONE_MINUS_SRC_ALPHA);
    OlDwApi::applyBlendMode(9);
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_ONE);

    // Null ends drawing into the target and brings back the framebuffer, viewport and scissor that
    // were in force before the bind.
    ASSERT_TRUE(OlDwApi::bindRenderTarget(nullptr));
    EXPECT_FALSE(OlDwApi::isRenderTargetBound());
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING), framebuffer);
    EXPECT_EQ(OlDwApi::getViewport(), (OlGlBox{2, 3, 20, 24}));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    OlDwApi::applyBlendMode(5);
    // The same mode number gives another alpha factor than it did with the target bound.
    EXPECT_EQ(integer(GL_BLEND_SRC_ALPHA), GL_SRC_ALPHA);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawApi, InitializeAndFinalizeOwnTheDrawObjects)
{
    EXPECT_EQ(OlDwApi::getUserContext(), &userContext_);
    ASSERT_NE(OlDwApi::getDrawEnv(), nullptr);
    ASSERT_NE(OlDwApi::getShaderSet(), nullptr);
    EXPECT_EQ(OlDwApi::getShaderSet()->getRefCount(), 1);
    // No frame debugger is loaded in the tests, so groups stay off.
    EXPECT_FALSE(OlDwApi::areDebugGroupsEnabled());

    OlDwApi::finalize();
    // Keeps the fixture's flag in step with the draw layer, which this test has already shut down.
    initialized_ = false;
    EXPECT_EQ(OlDwApi::getDrawEnv(), nullptr);
    EXPECT_EQ(OlDwApi::getShaderSet(), nullptr);
    EXPECT_EQ(OlDwApi::getUserContext(), nullptr) << "no context outlives the draw layer";
    // The queue object itself can still be reached after finalize, but it must hold no work for a
    // context that is gone.
    EXPECT_EQ(OlDwQueue::getInstance().getVertexCount(), 0);
}

// A plain TEST without the fixture, as looking up mapped libraries needs no GL context.
TEST(FrameDebugger, OnlyMappedLibrariesAreFound)
{
    EXPECT_TRUE(OlDwApi::isLibraryLoaded("libc.so.6"));
    EXPECT_FALSE(OlDwApi::isLibraryLoaded("librenderdoc.so"));
    // Installed but unused here: asking must not map it.
    EXPECT_FALSE(OlDwApi::isLibraryLoaded("libtiff.so.6"));
    // Asked twice on purpose: if the first call had loaded the library, this one would find it.
    EXPECT_FALSE(OlDwApi::isLibraryLoaded("libtiff.so.6"));
}

} // namespace
} // namespace orlet::dw
