/*
 * Checks the vertex positions, texture coordinates and model-view matrices that a component mesh
 * yields on the null GL backend. A typical test sets the window size, gives the mesh a texture,
 * has it build a quad and reads the vertices back; the quake and pivot tests also bind a
 * framebuffer, draw, and read the matrix the draw left behind. Positions on both axes are in units
 * of half the window width, so y still needs the aspect ratio, which the draw puts into the
 * matrix. Window size and quake offsets outlive a mesh, so the fixture puts them back after a
 * test.
 */
#include "game/app/krkrz/Renderer/ComponentMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "NullGlTest.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/Renderer/EffectPass.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace dravel::test::kagmesh {
namespace {

namespace krkrz = mirel::app::krkrz;
using krkrz::ComponentTexture;
using krkrz::Renderer;

class ComponentMesh : public NullGlTest {
protected:
    // A quake offset left at (10, -6) would shift the translation that the pivot test reads, and a
    // leftover window size would rescale the quads of a test that sets none.
    void TearDown() override
    {
        krkrz::Kag::setQuakeOffsets(0, 0);
        Renderer::setWindowSize(800, 600);
        NullGlTest::TearDown();
    }
    // Only a size is given, no pixels. Texture coordinates divide by the storage size, the next
    // power of two per side: 200 x 100 is stored as 256 x 128, so its right edge lies at u =
    // 200/256.
    static std::shared_ptr<ComponentTexture> picture(int width, int height, std::uint8_t flags = 0)
    {
        auto texture = std::make_shared<ComponentTexture>("pic", width, height);
        texture->flags = flags;
        return texture;
    }
};

TEST_F(ComponentMesh, CentredQuadInClipUnits)
{
    Renderer::setWindowSize(1280, 720);
    struct Case {
        std::uint8_t flags;
        float halfX; // clip units
        float halfY;
    };
    // A scaled-size texture is placed in window pixels; any other keeps a
    // visible height of 960 units.
    const Case cases[] = {{1, 400.0f / 1280.0f, 300.0f / 1280.0f},
                          {0, 400.0f * (720.0f / 1280.0f) / 960.0f, 300.0f * (720.0f / 1280.0f) / 960.0f}};
    // Half of 400 pixels is 200, and 200 / (1280 / 2) = 0.3125 for the scaled-size case. The other
    // case gives 400 * 0.5625 / 960 = 0.234375, where 0.5625 turns a share of the height into a
    // share of the width.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        krkrz::ComponentMesh mesh(0);
        mesh.setTexture(picture(400, 300, c.flags), 0);
        mesh.buildCenteredQuad(0x80FFFFFFu, 0, false);
        const auto& v = mesh.vertices();
        ASSERT_EQ(v.size(), 4u);
        // Left-top, left-bottom, right-top, right-bottom.
        EXPECT_FLOAT_EQ(v[0].x, -c.halfX);
        // The y values divide by the window width as well, so the vertices alone describe an
        // undistorted picture.
        EXPECT_FLOAT_EQ(v[0].y, c.halfY);
        EXPECT_FLOAT_EQ(v[1].y, -c.halfY);
        EXPECT_FLOAT_EQ(v[3].x, c.halfX);
        EXPECT_FLOAT_EQ(v[0].u, 0.0f);
        EXPECT_FLOAT_EQ(v[3].u, 400.0f / 512.0f);
        EXPECT_FLOAT_EQ(v[3].v, 300.0f / 512.0f);
        EXPECT_EQ(v[2].color, 0x80FFFFFFu);
        EXPECT_FLOAT_EQ(v[3].mu, 1.0f) << "no second texture: 0 to 1";
        EXPECT_NE(mesh.vbo(), 0u);
    }
}

TEST_F(ComponentMesh, MarginsOffsetsAndFlips)
{
    Renderer::setWindowSize(800, 600);
    // Flag 1 places the picture in window pixels, which keeps the expected edges below plain pixel
    // sums over 800.
    auto image = picture(64, 32, 1);
    image->correctionShift = 10.0f;
    krkrz::ComponentMesh mesh(3);
    mesh.setTexture(image, 0);
    mesh.setTexture(picture(16, 16), 1);
    mesh.maskFlip = 1;
    mesh.buildCenteredQuadOffset(4, 2, false);
    const auto& v = mesh.vertices();
    ASSERT_EQ(v.size(), 4u);
    // The left edge lies at -32 + 10 - 4 = -26 pixels, which is -52/800 = -0.065. The shift moves
    // the whole quad, while the margin pushes each edge outwards.
    EXPECT_FLOAT_EQ(v[0].x, 2.0f * (-32.0f + 10.0f - 4.0f) / 800.0f) << "offset and margin move the left edge";
    EXPECT_FLOAT_EQ(v[0].y, 2.0f * (16.0f + 2.0f) / 800.0f);
    // texflip 3 exchanges both u and v of slot 0.
    EXPECT_FLOAT_EQ(v[0].u, (64.0f + 4.0f) / 64.0f);
    // Unflipped, u would run from -4/64 to 68/64: the margin widens the texture range by the same
    // 4 pixels as the quad, so the picture is not stretched. The flip swaps the two ends.
    EXPECT_FLOAT_EQ(v[3].u, -4.0f / 64.0f);
    EXPECT_FLOAT_EQ(v[0].v, (32.0f + 2.0f) / 32.0f);
    // maskflip 1 exchanges only slot 1's u.
    EXPECT_FLOAT_EQ(v[0].mu, 1.0f);
    // Slot 1 runs from exactly 0 to 1, so the margins do not widen its range.
    EXPECT_FLOAT_EQ(v[2].mu, 0.0f);
    EXPECT_FLOAT_EQ(v[0].mv, 0.0f);

    mesh.buildCenteredQuad(0xFFFFFFFFu, 0, true);
    // With the shift of 10 the right edge would be at 84/800 instead of 64/800.
    EXPECT_FLOAT_EQ(mesh.vertices()[3].x, 2.0f * 32.0f / 800.0f) << "ignoreOffset drops the shift";

    krkrz::ComponentMesh empty(0);
    empty.buildCenteredQuad(0xFFFFFFFFu, 0, false);
    EXPECT_TRUE(empty.vertices().empty()) << "no texture: nothing built";
}

TEST_F(ComponentMesh, FramebufferQuadRunsUpwards)
{
    Renderer::setWindowSize(800, 600);
    krkrz::ComponentMesh mesh(3); // no flips for framebuffer pictures
    mesh.setTexture(picture(800, 600), 0);
    mesh.buildQuadFromTexture();
    const auto& v = mesh.vertices();
    ASSERT_EQ(v.size(), 4u);
    // Left-bottom, left-top, right-bottom, right-top.
    EXPECT_FLOAT_EQ(v[0].x, -1.0f);
    // A framebuffer's first row is its bottom one, so v = 0 belongs to the lower edge here, the
    // reverse of the order in the centred quad.
    EXPECT_FLOAT_EQ(v[0].y, -600.0f / 800.0f);
    EXPECT_FLOAT_EQ(v[0].v, 0.0f);
    EXPECT_FLOAT_EQ(v[1].y, 600.0f / 800.0f);
    EXPECT_FLOAT_EQ(v[1].v, 600.0f / 1024.0f);
    EXPECT_FLOAT_EQ(v[3].u, 800.0f / 1024.0f);
    // The second set of coordinates stays at 0 even at the far corner, unlike the centred quad,
    // which fills in 0 to 1.
    EXPECT_FLOAT_EQ(v[3].mu, 0.0f);
}

TEST_F(ComponentMesh, HalfSubRectAndRuleQuads)
{
    Renderer::setWindowSize(800, 600);
    krkrz::ComponentMesh mesh(0);
    mesh.setTexture(picture(200, 100), 0);
    mesh.buildHalfQuad(3);
    EXPECT_FLOAT_EQ(mesh.vertices()[0].y, 0.0f) << "bottom half: top at the centre";
    // Row 50 of the 100 is where the bottom half begins, and the storage is 128 high. Slot 1 is
    // empty, so its coordinate is a plain share of the quad, 0.5.
    EXPECT_FLOAT_EQ(mesh.vertices()[0].v, 50.0f / 128.0f);
    EXPECT_FLOAT_EQ(mesh.vertices()[0].mv, 0.5f);
    mesh.buildHalfQuad(7);
    // Left and right edges coincide, so an unknown part covers no area.
    EXPECT_FLOAT_EQ(mesh.vertices()[3].x, mesh.vertices()[0].x) << "an unknown part is degenerate";

    // The rectangle is left, top, width and height, counted from the picture's top left corner.
    // The right edge is therefore 20 + 40 = 60 pixels in, and the bottom edge 50 - 10 - 30 = 10
    // pixels above the centre.
    mesh.buildSubRectQuad({20, 10, 40, 30});
    EXPECT_FLOAT_EQ(mesh.vertices()[0].x, 2.0f * (20.0f - 100.0f) / 800.0f);
    EXPECT_FLOAT_EQ(mesh.vertices()[3].y, 2.0f * (50.0f - 10.0f - 30.0f) / 800.0f);
    EXPECT_FLOAT_EQ(mesh.vertices()[3].u, 60.0f / 256.0f);

    auto rule = picture(400, 300);
    mesh.setTexture(rule, 1);
    mesh.buildRuleQuad(20.0f);
    // Building the quad changes the shared texture object itself. The coordinates run from
    // -100/512 to 700/512, beyond 0 to 1 on both sides, so clamping would smear the rule's edge
    // pixels there.
    EXPECT_EQ(rule->wrapMode, 1) << "the rule repeats";
    EXPECT_FLOAT_EQ(mesh.vertices()[0].x, 2.0f * (-400.0f + 20.0f - 100.0f) / 800.0f);
    EXPECT_FLOAT_EQ(mesh.vertices()[0].y, 2.0f * (50.0f + 100.0f) / 800.0f);
    // The argument of 20 moves the left edge only; the right one stays 500 pixels from the centre.
    EXPECT_FLOAT_EQ(mesh.vertices()[3].x, 2.0f * 500.0f / 800.0f);
    EXPECT_FLOAT_EQ(mesh.vertices()[0].mu, -100.0f / 512.0f);
    EXPECT_FLOAT_EQ(mesh.vertices()[3].mv, 700.0f / 512.0f);
}

TEST_F(ComponentMesh, QuakeOffsetAndZoom)
{
    Renderer::setWindowSize(800, 600);
    krkrz::FramebufferObject target(800, 600);
    ASSERT_TRUE(target.bind());
    krkrz::ComponentMesh mesh(0);
    mesh.setTexture(picture(100, 50), 0);
    mesh.buildCenteredQuad(0xFFFFFFFFu, 0, false);
    // The offsets are set after the quad is built: they enter at draw time through the matrix and
    // leave the vertices alone.
    krkrz::Kag::setQuakeOffsets(10, -6);
    const float aspect = 800.0f / 600.0f;

    mesh.draw({});
    const float* m = krkrz::effectModelView();
    // Elements 12 and 13 are the translation of a column-major matrix. The y offset carries the
    // aspect factor too: -6/600 * 4/3 is about -0.0133.
    EXPECT_FLOAT_EQ(m[12], 10.0f / 800.0f);
    EXPECT_FLOAT_EQ(m[13], -6.0f / 600.0f * aspect);

    krkrz::MeshDrawParams exempt;
    exempt.flags = krkrz::kDrawNoQuake;
    mesh.draw(exempt);
    EXPECT_FLOAT_EQ(krkrz::effectModelView()[12], 0.0f);
    // The mesh's own switch works without any draw flag; it is cleared again below so that the
    // later draws shake.
    mesh.uniforms.noQuake = true;
    mesh.draw({});
    EXPECT_FLOAT_EQ(krkrz::effectModelView()[12], 0.0f);
    mesh.uniforms.noQuake = false;

    krkrz::MeshDrawParams zoom;
    zoom.flags = krkrz::kDrawQuakeZoom;
    mesh.draw(zoom);
    m = krkrz::effectModelView();
    // The zoom enlarges the picture in proportion to its size, 10 pixels on a width of 100 giving
    // 1.1, and the translation is still applied on top.
    EXPECT_FLOAT_EQ(m[0], 1.0f + 10.0f / 100.0f);
    EXPECT_FLOAT_EQ(m[5], (1.0f + 17.75f / 50.0f) * aspect);
    EXPECT_FLOAT_EQ(m[12], 10.0f / 800.0f);

    // drawWithMatrix and drawRect take the offset too; bit 2 drops it there.
    mesh.drawWithMatrix(0, nullptr, 0xFFFFFFFFu, nullptr, 0.0f, 1.0f, 0);
    EXPECT_FLOAT_EQ(krkrz::effectModelView()[12], 10.0f / 800.0f);
    mesh.drawWithMatrix(0, nullptr, 0xFFFFFFFFu, nullptr, 0.0f, 1.0f, krkrz::kDrawNoQuake);
    EXPECT_FLOAT_EQ(krkrz::effectModelView()[12], 0.0f);
    mesh.drawRect(nullptr, 0.0f, 0.0f, 800.0f, 600.0f, 0xFF00FF00u, 1, krkrz::kDrawNoQuake);
    EXPECT_FLOAT_EQ(krkrz::effectModelView()[12], 10.0f / 800.0f) << "drawRect always shakes";
    // drawRect replaces the mesh's vertices: the full 800 x 600 rectangle now stands where the
    // centred quad was.
    EXPECT_FLOAT_EQ(mesh.vertices()[0].x, -1.0f);
    EXPECT_FLOAT_EQ(mesh.vertices()[0].y, 600.0f / 800.0f);
    EXPECT_EQ(mesh.vertices()[0].color, 0xFF00FF00u);
    target.unbind();
}

TEST_F(ComponentMesh, PivotUsesTheVirtualScreenScale)
{
    Renderer::setWindowSize(1600, 1200);
    // The target is square although the window is 4:3, so the aspect factor is 1 and the expected
    // y has none.
    krkrz::FramebufferObject square(1600, 1600);
    ASSERT_TRUE(square.bind());
    krkrz::ComponentMesh mesh(0);
    mesh.setTexture(picture(200, 100), 0);
    mesh.buildCenteredQuad(0xFFFFFFFFu, 0, false);
    krkrz::MeshDrawParams params;
    params.hasPivot = true;
    params.pivot = {400.0f, 300.0f};
    params.angle = std::numbers::pi_v<float>;
    mesh.draw(params);
    // k = 2: the pivot is 700, -550 pixels from the picture centre; half a
    // turn about it moves the picture by twice that.
    const float* m = krkrz::effectModelView();
    // The pivot offset is 400 * 2 - 100 = 700 across and 300 * 2 - 50 = 550 down. A half turn
    // about c sends the centre to 2c, 1400 pixels, and a pixel is 2/1600 units, hence 4 * 700 /
    // 1600 = 1.75.
    EXPECT_NEAR(m[12], 4.0f * 700.0f / 1600.0f, 1e-5f);
    EXPECT_NEAR(m[13], 4.0f * -550.0f / 1600.0f, 1e-5f);
    EXPECT_NEAR(m[0], -1.0f, 1e-6f);
    square.unbind();
}

TEST_F(ComponentMesh, SetupFramesSplitsU)
{
    Renderer::setWindowSize(800, 600);
    krkrz::ComponentMesh mesh(0);
    mesh.setTexture(picture(256, 64, 1), 0);
    mesh.buildCenteredQuad(0xFFFFFFFFu, 0, false);
    // The edges are taken before the split, because setupFrames rewrites the vertices to show the
    // first frame.
    const float left = mesh.vertices()[0].x;
    const float width = mesh.vertices()[2].x - left;
    mesh.setupFrames(4);
    ASSERT_EQ(mesh.frameCount(), 4);
    EXPECT_EQ(mesh.currentFrame(), 0);
    EXPECT_FLOAT_EQ(mesh.vertices()[0].x, left) << "the left edge stays";
    EXPECT_FLOAT_EQ(mesh.vertices()[2].x, left + width / 4.0f);
    EXPECT_FLOAT_EQ(mesh.vertices()[2].u, 0.25f);
    mesh.selectFrame(2);
    EXPECT_EQ(mesh.currentFrame(), 2);
    // Frame 2 of 4 covers u from 2/4 to 3/4; the picture is 256 wide and so is its storage, which
    // leaves no padding to account for.
    EXPECT_FLOAT_EQ(mesh.vertices()[0].u, 0.5f);
    EXPECT_FLOAT_EQ(mesh.vertices()[3].u, 0.75f);
    mesh.selectFrame(4);
    EXPECT_EQ(mesh.currentFrame(), 2) << "an unknown index is ignored";
    // Indices below 0 are ignored like those from 4 upwards, and the vertices still show frame 2.
    mesh.selectFrame(-1);
    EXPECT_FLOAT_EQ(mesh.vertices()[0].u, 0.5f);

    krkrz::ComponentMesh glyphs(0);
    // Six vertices are not the four of a single quad, so the call leaves the mesh without frames.
    glyphs.mutableVertices().resize(6);
    glyphs.setupFrames(4);
    EXPECT_EQ(glyphs.frameCount(), 0) << "only a single quad splits";
}

TEST_F(ComponentMesh, TextureHookTakesTheScaledSize)
{
    auto scaled = std::make_shared<ComponentTexture>(0, 101, 51, 0.5f, -1, -1);
    scaled->flags = ComponentTexture::kFlagScaledSize;
    krkrz::ComponentMesh mesh(0);
    mesh.setTexture(scaled, 0);
    // 101 * 0.5 is 50.5 and 51 * 0.5 is 25.5; both are cut down, not rounded.
    EXPECT_EQ(mesh.width(), 50);
    EXPECT_EQ(mesh.height(), 25);
    scaled->flags = 0;
    // The texture is set again after the flag changes so that the mesh takes its size anew, now
    // without the scale.
    mesh.setTexture(scaled, 0);
    EXPECT_EQ(mesh.width(), 101);
    mesh.setTexture(picture(7, 7), 1);
    EXPECT_EQ(mesh.width(), 101) << "slot 1 leaves the size";
}

} // namespace
} // namespace dravel::test::kagmesh
