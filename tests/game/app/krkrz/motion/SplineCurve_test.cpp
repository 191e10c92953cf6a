// The natural spline the spline movers and the dash run along.
#include "game/app/krkrz/motion/SplineCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace dravel::test::kagspline {
namespace {

using mirel::app::krkrz::MovePoint;
using mirel::app::krkrz::SplineCurve;

TEST(SplineCurve, CollinearRepeatedAndThroughPoints)
{
    const SplineCurve line({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}});
    EXPECT_FLOAT_EQ(line.evaluate(0.5f, false), 50);
    EXPECT_FLOAT_EQ(line.evaluate(0.25f, false), 25);
    EXPECT_FLOAT_EQ(line.evaluate(0.5f, true), 0);

    const SplineCurve repeated({{10, 10, 0}, {10, 10, 0}, {20, 10, 0}});
    ASSERT_EQ(repeated.knots().size(), 3u);
    EXPECT_LT(repeated.knots()[0], repeated.knots()[1]);
    EXPECT_LT(repeated.knots()[1], repeated.knots()[2]);
    EXPECT_FLOAT_EQ(repeated.knots()[2], 1);
    // A point repeated past a length of 256, where the small step alone
    // falls below float's spacing: the knots still rise and the curve stays
    // finite.
    const SplineCurve far({{0, 0, 0}, {300, 0, 0}, {300, 0, 0}, {400, 40, 0}});
    for (std::size_t i = 1; i < far.knots().size(); ++i) {
        EXPECT_LT(far.knots()[i - 1], far.knots()[i]) << i;
    }
    for (const float t : {0.25f, 0.75f, 0.9f}) {
        EXPECT_TRUE(std::isfinite(far.evaluate(t, false))) << t;
        EXPECT_TRUE(std::isfinite(far.evaluate(t, true))) << t;
    }

    const std::vector<MovePoint> points{{0, 0, 0}, {100, 50, 0}, {200, 0, 0}, {300, 80, 0}};
    const SplineCurve curve(points);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(curve.evaluate(curve.knots()[i], false), points[i].x, 1e-3) << i;
        EXPECT_NEAR(curve.evaluate(curve.knots()[i], true), points[i].y, 1e-3) << i;
    }
    // Natural ends: no bend at the first point, so the curve leaves it
    // along a straight line for a short way.
    const float a = curve.evaluate(0.001f, true);
    const float b = curve.evaluate(0.002f, true);
    EXPECT_NEAR(b, 2 * a, 1e-2);
}

} // namespace
} // namespace dravel::test::kagspline
