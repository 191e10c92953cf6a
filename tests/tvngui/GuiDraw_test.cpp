// Textured, gradient and filled quads and clock-wipe sectors, checked on the
// vertices that reach the draw queue.
#include "../../tvngui/src/draw/GuiDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "GuiDrawRecorder.h"
#include "../../tvngui/src/draw/GuiDefaults.h"
#include "../../tvngui/src/draw/GuiImageResource.h"

namespace tvn::gui::test {
namespace {

namespace draw = tvn::gui::GuiDraw;
using orlet::dw::OlDwVertex;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr GuiScissor kNoScissor{};

struct Corner {
    float x, y, u, v;
};

// The size check comes first because the loop indexes both vectors by the expected count; a failed
// ASSERT leaves only this helper, and the calling test goes on.
void expectCorners(const std::vector<OlDwVertex>& vertices, const std::vector<Corner>& expected)
{
    ASSERT_EQ(vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        EXPECT_FLOAT_EQ(vertices[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(vertices[i].y, expected[i].y);
        EXPECT_FLOAT_EQ(vertices[i].u, expected[i].u);
        EXPECT_FLOAT_EQ(vertices[i].v, expected[i].v);
    }
}

// Vertices 0 and 3 are opposite corners, so together they carry all four values: u0 and va sit at
// (x0, y1), u1 and vb at (x1, y0). An upright whole texture is therefore {0, 1, 1, 0}, with v 1 on
// the y1 edge.
void expectUv(const RecordedBatch& batch, GuiUvRect uv)
{
    ASSERT_EQ(batch.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(batch.vertices[0].u, uv.u0);
    EXPECT_FLOAT_EQ(batch.vertices[0].v, uv.va);
    EXPECT_FLOAT_EQ(batch.vertices[3].u, uv.u1);
    EXPECT_FLOAT_EQ(batch.vertices[3].v, uv.vb);
}

class GuiDrawPrimitives : public GuiDrawRecorder {
protected:
    // The triangles of a batch of three-vertex strips, which the queue joins
    // with two repeated vertices.
    static std::vector<std::vector<OlDwVertex>> triangles(const RecordedBatch& batch)
    {
        std::vector<std::vector<OlDwVertex>> result;
        // Three vertices and two repeated ones make a step of 5; two triangles take 8 vertices and
        // start at 0 and 5.
        for (size_t start = 0; start + 3 <= batch.vertices.size(); start += 5) {
            result.emplace_back(batch.vertices.begin() + static_cast<long>(start),
                                batch.vertices.begin() + static_cast<long>(start + 3));
        }
        // Catches leftover vertices that the loop would pass over in silence: n triangles need
        // exactly 5n - 2.
        EXPECT_EQ(batch.vertices.size(), result.empty() ? 0 : result.size() * 5 - 2);
        return result;
    }
};

TEST_F(GuiDrawPrimitives, QuadCornersTakeTheUvRectangleAndTheDrawColour)
{
    // One value for each case of the conversion to a byte: 0.5 × 255 = 127.5 is cut to 127, 2 is
    // held at 255, and both -1 and NaN give 0.
    env_->color[0] = 0.5f;
    env_->color[1] = 2.0f;
    env_->color[2] = -1.0f;
    env_->color[3] = kNaN;
    const auto texture = fakeTexture(64, 32);
    draw::drawTexturedQuad(texture.get(), {0.1f, 0.9f, 0.8f, 0.2f}, {10, 20, 30, 60}, Matrix4::identity(), kNoScissor,
                           true, 0.0f);
    const RecordedBatch batch = flushed();
    // P0 (x0, y1), P1 (x0, y0), P2 (x1, y1), P3 (x1, y0).
    expectCorners(batch.vertices,
                  {{10, 60, 0.1f, 0.9f}, {10, 20, 0.1f, 0.2f}, {30, 60, 0.8f, 0.9f}, {30, 20, 0.8f, 0.2f}});
    ASSERT_EQ(batch.textures, std::vector<orlet::dw::OlTexture*>{texture.get()});
    EXPECT_EQ(batch.state.primitive, orlet::dw::kPrimitiveTriangleStrip);
    for (const OlDwVertex& v : batch.vertices) {
        // Slot 0 is the first texture of the batch; an untextured quad has -1 instead.
        EXPECT_EQ(v.slot, 0.0f);
        EXPECT_EQ((std::vector<int>{v.r, v.g, v.b, v.a}), (std::vector<int>{127, 255, 0, 0}));
    }
}

TEST_F(GuiDrawPrimitives, ShearMovesTheY0EdgeBeforeTheTransform)
{
    Matrix4 scale = Matrix4::identity();
    scale.m[0] = 2.0f;
    // The shear of 5 is added to x on the y0 edge and then doubled by the transform: (10 + 5) × 2
    // = 30 and (30 + 5) × 2 = 70. On the y1 edge 10 and 30 become 20 and 60.
    draw::drawTexturedQuad(nullptr, GuiDefaults::fullUvRect(), {10, 20, 30, 60}, scale, kNoScissor, true, 5.0f);
    expectCorners(flushed().vertices, {{20, 60, 0, 1}, {30, 20, 0, 0}, {60, 60, 1, 1}, {70, 20, 1, 0}});
}

TEST_F(GuiDrawPrimitives, CoordinatesRoundToWholePixelsUnlessExact)
{
    struct Case {
        float dx;
        float dz;
        bool exact;
        float x;
        float z;
    };
    // Rounding comes after the transform and goes to the nearest whole number: 10 + 0.6 gives 11,
    // 10 - 0.6 = 9.4 gives 9. z is treated like x, and the exact flag leaves both as they are.
    const Case cases[] = {
        {0.4f, 0.6f, false, 10.0f, 1.0f},
        {0.6f, 0.4f, false, 11.0f, 0.0f},
        {0.4f, 0.6f, true, 10.4f, 0.6f},
        {-0.6f, 0.0f, false, 9.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " exact " << c.exact);
        draw::fillRect({10, 0, 20, 5}, translation(c.dx, 0.0f, c.dz), {1, 2, 3, 4}, kNoScissor, c.exact);
        const RecordedBatch batch = flushed();
        ASSERT_EQ(batch.vertices.size(), 4u);
        EXPECT_FLOAT_EQ(batch.vertices[0].x, c.x);
        EXPECT_FLOAT_EQ(batch.vertices[0].z, c.z);
    }
    // A corner far outside int's range is left unrounded rather than
    // converted.
    draw::fillRect({0, 0, 1e30f, 1}, Matrix4::identity(), {}, kNoScissor, false);
    EXPECT_FLOAT_EQ(flushed().vertices.at(2).x, 1e30f);
}

TEST_F(GuiDrawPrimitives, ScissorClampsLeftAndTopAndAllZeroSwitchesItOff)
{
    // The scissor argument holds edges, the queue an origin and a size. The left edge -5 is
    // clamped to 0 before the width is taken, so the width is 100 - 0 = 100 and not 105; the
    // height is 50 - 10 = 40.
    draw::fillRect({0, 0, 1, 1}, Matrix4::identity(), {}, {-5, 10, 100, 50}, false);
    const orlet::dw::OlDwRenderState& state = queue_->getState();
    EXPECT_TRUE(state.scissorEnabled);
    EXPECT_EQ(state.scissorX, 0);
    EXPECT_EQ(state.scissorY, 10);
    EXPECT_EQ(state.scissorWidth, 100);
    EXPECT_EQ(state.scissorHeight, 40);

    draw::fillRect({0, 0, 1, 1}, Matrix4::identity(), {}, kNoScissor, false);
    EXPECT_FALSE(queue_->getState().scissorEnabled);
}

TEST_F(GuiDrawPrimitives, RegionsBecomeTextureCoordinates)
{
    const auto texture = fakeTexture(64, 32);
    const GuiImageResource image(texture);
    const GuiRectF rect{0, 0, 10, 10};
    const Matrix4 identity = Matrix4::identity();
    const GuiRectF nanRegion{kNaN, kNaN, kNaN, kNaN};
    // On the 64 × 32 texture, 16 / 64 and 8 / 32 both give 0.25.
    const GuiRectF pixels{0, 0, 16, 8};

    draw::drawTexturePixels(texture.get(), nanRegion, rect, identity, kNoScissor, true);
    expectUv(flushed(), {0, 1, 1, 0});
    // The region's y1 edge lands at v 0.25.
    draw::drawTexturePixels(texture.get(), pixels, rect, identity, kNoScissor, true);
    expectUv(flushed(), {0, 0.25f, 0.25f, 0});
    // With the last flag set, the four numbers are texture coordinates already and pass through in
    // order, the second to the y1 edge. Without it they are pixels, and the region's y1 goes
    // there.
    draw::drawTextureRegion(texture.get(), {0.1f, 0.2f, 0.3f, 0.4f}, rect, identity, kNoScissor, true, true);
    expectUv(flushed(), {0.1f, 0.2f, 0.3f, 0.4f});
    draw::drawTextureRegion(texture.get(), pixels, rect, identity, kNoScissor, true, false);
    expectUv(flushed(), {0, 0.25f, 0.25f, 0});
    // Images take all four 0 as the whole texture.
    draw::drawImageTexture(&image, {}, rect, identity, 0.0f, kNoScissor, true);
    expectUv(flushed(), {0, 1, 1, 0});
    draw::drawImageTexture(&image, pixels, rect, identity, 0.0f, kNoScissor, true);
    expectUv(flushed(), {0, 0.25f, 0.25f, 0});
    // Flipping replaces v by 1 - v: 0.25 on the y1 edge becomes 0.75, and 0 on the y0 edge becomes
    // 1.
    draw::drawImageTextureFlipped(&image, {}, rect, identity, 0.0f, kNoScissor, true);
    expectUv(flushed(), {0, 0, 1, 1});
    draw::drawImageTextureFlipped(&image, pixels, rect, identity, 0.0f, kNoScissor, true);
    expectUv(flushed(), {0, 0.75f, 0.25f, 1});
}

TEST_F(GuiDrawPrimitives, MissingImagesAndTexturesForRegionsDrawNothing)
{
    const GuiImageResource empty{orlet::dw::OlRefPtr<orlet::dw::OlTexture>()};
    const GuiRectF rect{0, 0, 10, 10};
    // A null texture does not stop every draw function: drawTexturedQuad and drawTextureSector
    // still queue vertices for one in other tests here.
    draw::drawImageTexture(nullptr, {}, rect, Matrix4::identity(), 0.0f, kNoScissor, true);
    draw::drawImageTextureFlipped(&empty, {}, rect, Matrix4::identity(), 0.0f, kNoScissor, true);
    draw::drawTexturePixels(nullptr, {0, 0, 4, 4}, rect, Matrix4::identity(), kNoScissor, true);
    draw::drawImageTextureSector(nullptr, {}, rect, Matrix4::identity(), kNoScissor, 0.5f, 0, 0);
    EXPECT_EQ(queue_->getVertexCount(), 0);
}

TEST_F(GuiDrawPrimitives, TextureByIdWrapsTheNameForTheCall)
{
    draw::drawTextureById(1234, {0, 1, 1, 0}, {0, 0, 4, 4}, Matrix4::identity(), kNoScissor, true);
    const RecordedBatch batch = flushed();
    // The names and widths noted while drawing are compared, not the texture pointers, since the
    // wrapper need not outlive the draw. An id brings no size with it, hence width 0.
    EXPECT_EQ(batch.textureNames, std::vector<std::uint32_t>{1234u});
    EXPECT_EQ(batch.textureWidths, std::vector<int>{0});
}

TEST_F(GuiDrawPrimitives, GradientColoursFollowTheHorizontalFlag)
{
    const GuiColor c1{10, 20, 30, 40};
    const GuiColor c2{50, 60, 70, 80};
    // Kept for the drawTextureGradient calls that follow, which take no colours themselves.
    draw::setGradientColors(c1, c2);
    const auto texture = fakeTexture(8, 8);
    struct Case {
        bool horizontal;
        // Colour number of P0, P1, P2, P3.
        int colours[4];
    };
    // Vertical puts colour 1 on the y0 edge (P1, P3) and colour 2 on y1; horizontal puts colour 1
    // on x0 (P0, P1) and colour 2 on x1.
    const Case cases[] = {{false, {2, 1, 2, 1}}, {true, {1, 1, 2, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horizontal);
        draw::drawTextureGradient(texture.get(), {kNaN, kNaN, kNaN, kNaN}, {0, 0, 4, 4}, Matrix4::identity(),
                                  kNoScissor, c.horizontal, true);
        const RecordedBatch batch = flushed();
        ASSERT_EQ(batch.vertices.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const GuiColor want = c.colours[i] == 1 ? c1 : c2;
            EXPECT_EQ(batch.vertices[i].r, want.r) << i;
            EXPECT_EQ(batch.vertices[i].a, want.a) << i;
        }
        expectUv(batch, {0, 1, 1, 0});
    }
}

TEST_F(GuiDrawPrimitives, FillRectIsUntexturedInItsOwnColour)
{
    draw::fillRect({0, 0, 4, 4}, Matrix4::identity(), {9, 8, 7, 6}, kNoScissor, true);
    const RecordedBatch batch = flushed();
    ASSERT_EQ(batch.vertices.size(), 4u);
    EXPECT_TRUE(batch.textures.empty());
    for (const OlDwVertex& v : batch.vertices) {
        EXPECT_EQ(v.slot, -1.0f);
        EXPECT_EQ((std::vector<int>{v.r, v.g, v.b, v.a}), (std::vector<int>{9, 8, 7, 6}));
        EXPECT_EQ(v.u, 0.0f);
        EXPECT_EQ(v.v, 0.0f);
    }
}

TEST_F(GuiDrawPrimitives, BuildQuadVerticesHandsOutRoundedCornersOnce)
{
    int calls = 0;
    int context = 0;
    std::vector<GuiQuadVertex> seen;
    draw::buildQuadVertices({0.0f, 0.0f, 10.0f, 20.0f}, translation(0.6f, 0.2f), &context,
                            [&](void* ctx, const GuiQuadVertex* vertices, int count) {
                                ++calls;
                                EXPECT_EQ(ctx, &context);
                                // Copied within the callback, so that the checks below do not
                                // depend on how long the array lives.
                                seen.assign(vertices, vertices + count);
                            });
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(seen.size(), 4u);
    // Moved by (0.6, 0.2), the x edges 0.6 and 10.6 round to 1 and 11, the y edges 0.2 and 20.2 to
    // 0 and 20.
    const float expected[4][4] = {{1, 20, 0, 1}, {1, 0, 0, 0}, {11, 20, 1, 1}, {11, 0, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ((std::vector<float>{seen[i].x, seen[i].y, seen[i].u, seen[i].v}),
                  (std::vector<float>(expected[i], expected[i] + 4)))
            << i;
    }
    EXPECT_EQ(queue_->getVertexCount(), 0);
}

// Sectors on a 100-wide rectangle: radius 50, centre (50, 50).
TEST_F(GuiDrawPrimitives, SectorQuarterOneTriangle)
{
    const auto texture = fakeTexture(64, 64);
    draw::drawTextureSector(texture.get(), {}, {0, 0, 100, 100}, Matrix4::identity(), kNoScissor, 0.25f, 0, 0);
    const auto tris = triangles(flushed());
    ASSERT_EQ(tris.size(), 1u);
    // Centre, twelve o'clock, three o'clock.
    expectCorners(tris[0], {{50, 50, 0.5f, 0.5f}, {50, 0, 0.5f, 0}, {100, 50, 1, 0.5f}});
}

TEST_F(GuiDrawPrimitives, SectorEndsAtTheHandBetweenAxisPoints)
{
    struct Case {
        float fraction;
        size_t triangles;
    };
    // A triangle is made for each quarter begun: 0.6 is 2.4 quarters and needs 3, a full turn
    // needs exactly 4, and 1.5 goes on past it to 6 rather than stopping or starting over.
    const Case cases[] = {{0.1f, 1}, {0.6f, 3}, {1.0f, 4}, {1.5f, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        draw::drawTextureSector(nullptr, {}, {0, 0, 100, 100}, translation(0.3f, 0.0f), kNoScissor, c.fraction, 0, 0);
        const auto tris = triangles(flushed());
        ASSERT_EQ(tris.size(), c.triangles);
        // The last triangle ends where the hand points; positions are not rounded.
        const double hand = c.fraction * 2.0 * std::numbers::pi;
        const OlDwVertex& end = tris.back()[2];
        // The angle runs clockwise from twelve o'clock with y pointing down, hence sine for x and
        // minus cosine for y. For 0.1 it is 36°, and the end lies near (79.7, 9.5).
        EXPECT_NEAR(end.x, 50.3 + 50.0 * std::sin(hand), 1e-3);
        EXPECT_NEAR(end.y, 50.0 - 50.0 * std::cos(hand), 1e-3);
        EXPECT_FLOAT_EQ(tris[0][0].x, 50.3f);
        // Every triangle starts at the centre and the axis point of its quarter.
        for (size_t k = 0; k < tris.size(); ++k) {
            EXPECT_FLOAT_EQ(tris[k][0].u, 0.5f);
            const double axis = static_cast<double>(k) * std::numbers::pi / 2.0;
            // In texture space the centre is (0.5, 0.5) and the radius 0.5. The axis point of
            // triangle k lies k quarter turns on, so the fifth triangle starts again at twelve
            // o'clock.
            EXPECT_NEAR(tris[k][1].u, 0.5 + 0.5 * std::sin(axis), 1e-6);
            EXPECT_NEAR(tris[k][1].v, 0.5 - 0.5 * std::cos(axis), 1e-6);
        }
    }
}

TEST_F(GuiDrawPrimitives, SectorFlipsMirrorPositionsButNotTextureCoordinates)
{
    struct Case {
        int flipX, flipY;
        // Positions of the twelve and three o'clock points.
        float topX, topY, rightX, rightY;
    };
    // Flipping x alone reflects the three o'clock point from 100 to 0 about the centre 50, which
    // makes the sweep run the other way round; the expected u and v stay the same in all three
    // cases.
    const Case cases[] = {{1, 0, 50, 0, 0, 50}, {0, 1, 50, 100, 100, 50}, {1, 1, 50, 100, 0, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flipX << c.flipY);
        draw::drawTextureSector(nullptr, {}, {0, 0, 100, 100}, Matrix4::identity(), kNoScissor, 0.25f, c.flipX,
                                c.flipY);
        const auto tris = triangles(flushed());
        ASSERT_EQ(tris.size(), 1u);
        expectCorners(tris[0], {{50, 50, 0.5f, 0.5f}, {c.topX, c.topY, 0.5f, 0}, {c.rightX, c.rightY, 1, 0.5f}});
    }
}

TEST_F(GuiDrawPrimitives, SectorTakesItsTextureWindowFromTheRegionAndNeedsAWidth)
{
    const auto texture = fakeTexture(64, 32);
    // Window origin (0.25, 0), size (0.5, 1).
    draw::drawTextureSector(texture.get(), {16, 0, 48, 32}, {0, 0, 100, 100}, Matrix4::identity(), {1, 2, 30, 40},
                            0.25f, 0, 0);
    EXPECT_TRUE(queue_->getState().scissorEnabled);
    const auto tris = triangles(flushed());
    ASSERT_EQ(tris.size(), 1u);
    // The centre's u is 0.25 + 0.5 × 0.5 = 0.5 and the three o'clock point's is 0.25 + 0.5 × 1 =
    // 0.75.
    expectCorners(tris[0], {{50, 50, 0.5f, 0.5f}, {50, 0, 0.5f, 0}, {100, 50, 0.75f, 0.5f}});

    // A width of 0 and one of -5, neither of which leaves a radius to draw with.
    for (const GuiRectF& rect : {GuiRectF{0, 0, 0, 100}, GuiRectF{10, 0, 5, 100}}) {
        draw::drawTextureSector(texture.get(), {}, rect, Matrix4::identity(), kNoScissor, 0.5f, 0, 0);
    }
    EXPECT_EQ(queue_->getVertexCount(), 0);
}

} // namespace
} // namespace tvn::gui::test
