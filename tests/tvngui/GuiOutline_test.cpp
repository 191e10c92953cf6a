// Outlines and collision shapes as line strips in the draw queue.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "GuiDrawRecorder.h"
#include "../../tvngui/src/draw/GuiDraw.h"

namespace tvn::gui::test {
namespace {

using Points = std::vector<std::pair<float, float>>;

class GuiOutline : public GuiDrawRecorder {
protected:
    // The one line strip queued, checked to be in `color`.
    Points strip(GuiColor color)
    {
        const RecordedBatch batch = flushed();
        EXPECT_EQ(batch.state.primitive, orlet::dw::kPrimitiveLineStrip);
        Points points;
        for (const orlet::dw::OlDwVertex& v : batch.vertices) {
            EXPECT_EQ((std::vector<int>{v.r, v.g, v.b, v.a}), (std::vector<int>{color.r, color.g, color.b, color.a}));
            points.emplace_back(v.x, v.y);
        }
        return points;
    }
};

constexpr GuiColor kRed{255, 0, 0, 200};

TEST_F(GuiOutline, RectangleGoesRoundFromP0AndRoundsUnlessExact)
{
    GuiRect::drawColored({0, 0, 10, 20}, translation(0.6f, 0.0f), kRed, false);
    EXPECT_EQ(strip(kRed), (Points{{1, 20}, {1, 0}, {11, 0}, {11, 20}, {1, 20}}));
    GuiRect::drawColored({0, 0, 10, 20}, translation(0.25f, 0.0f), kRed, true);
    EXPECT_EQ(strip(kRed), (Points{{0.25f, 20}, {0.25f, 0}, {10.25f, 0}, {10.25f, 20}, {0.25f, 20}}));
}

TEST_F(GuiOutline, TriangleAndHexagonUseRoundedCorners)
{
    // Corners after rounding: P0 (1, 20), P1 (1, 0), P2 (9, 20), P3 (9, 0).
    const Matrix4 move = translation(0.6f, 0.0f);
    tvn::gui::GuiDraw::drawCollisionTriangle({0, 0, 8, 20}, move, kRed);
    EXPECT_EQ(strip(kRed), (Points{{5, 0}, {1, 20}, {9, 20}, {5, 0}}));

    tvn::gui::GuiDraw::drawCollisionHexagon({0, 0, 8, 20}, move, kRed);
    EXPECT_EQ(strip(kRed), (Points{{3, 0}, {1, 10}, {3, 20}, {7, 20}, {9, 10}, {7, 0}, {3, 0}}));
}

TEST_F(GuiOutline, CircleHas41PointsAndStretchesUnlessTheRatioReadsAs1000)
{
    struct Case {
        GuiRectF rect;
        // The local y of the point at angle 0 after the ratio step.
        float firstLocalY;
    };
    const Case cases[] = {
        {{0, 0, 20, 20}, 10.0f},
        // Ratio 2: the ellipse is squeezed into the rectangle's height.
        {{0, 0, 20, 10}, 5.0f},
        // Ratio 1.0005: (int)(1000.5) is 1000, so it is drawn as a circle.
        {{0, 0, 2001, 2000}, 1000.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.y1);
        tvn::gui::GuiDraw::drawCollisionCircle(c.rect, Matrix4::identity(), kRed);
        const Points points = strip(kRed);
        ASSERT_EQ(points.size(), 41u);
        EXPECT_EQ(points.front(), points.back());
        const float cx = (c.rect.x0 + c.rect.x1) / 2;
        const float cy = (c.rect.y0 + c.rect.y1) / 2;
        const float r = (c.rect.x1 - c.rect.x0) / 2;
        EXPECT_FLOAT_EQ(points[0].first, cx);
        EXPECT_FLOAT_EQ(points[0].second, cy + c.firstLocalY);
        // A quarter on (angle π/2) the point lies at the radius on x.
        EXPECT_NEAR(points[10].first, cx + r, 1e-3);
        EXPECT_NEAR(points[10].second, cy, 1e-3);
        // Points are spaced by π/20 on the circle before stretching.
        const double angle = 3 * std::numbers::pi / 20;
        EXPECT_NEAR(points[3].first, cx + r * std::sin(angle), 1e-3);
    }
}

TEST_F(GuiOutline, OutlinesLeaveTheScissorAlone)
{
    queue_->setScissor(true, 1, 2, 3, 4);
    GuiRect::drawColored({0, 0, 4, 4}, Matrix4::identity(), kRed, false);
    tvn::gui::GuiDraw::drawCollisionCircle({0, 0, 4, 4}, Matrix4::identity(), kRed);
    EXPECT_TRUE(queue_->getState().scissorEnabled);
    EXPECT_EQ(queue_->getState().scissorX, 1);
}

} // namespace
} // namespace tvn::gui::test
