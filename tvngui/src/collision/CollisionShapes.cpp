/*
 * Decides whether a whole-pixel point lies in a polygon or in an ellipse given by its surrounding
 * quad. The polygon test sums signed edge crossings to one side of the point. The ellipse test
 * moves the point and two quad corners through the same EllipseFrame, where the ellipse is a
 * circle round the origin, and compares distances. Both work only on their arguments and keep no
 * state.
 */
#include "CollisionShapes.h"

#include <cmath>

namespace tvn::gui::collision_shapes {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

// A value whose thousandths truncate to `thousandths`.
bool truncatesTo(float value, std::int64_t thousandths)
{
    // Casting a non-finite or very large float to an integer is undefined, and the finite test
    // stops infinities and NaN. A ratio of 1.0005 gives 1000.5, truncates to 1000 and so counts as
    // 1.
    const float scaled = value * 1000.0f;
    return std::isfinite(scaled) && static_cast<std::int64_t>(scaled) == thousandths;
}

float distance(const Point& a, const Point& b)
{
    return std::hypot(b[0] - a[0], b[1] - a[1]);
}

// Translation, turn, then the stretch of y: applied in that order to each
// point.
struct EllipseFrame {
    Point shift{0.0f, 0.0f};
    float cosine = 1.0f;
    float sine = 0.0f;
    float stretch = 1.0f;

    Point apply(const Point& p) const
    {
        const float x = p[0] + shift[0];
        const float y = p[1] + shift[1];
        return {x * cosine - y * sine, (x * sine + y * cosine) * stretch};
    }
};

} // namespace

bool polygonContains(std::span<const Point> polygon, std::int32_t x, std::int32_t y)
{
    const std::size_t n = polygon.size();
    if (n == 0) {
        return false;
    }
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    std::int32_t winding = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const Point& from = polygon[i - 1];
        const Point& to = polygon[i % n];
        const bool fromBelow = py <= from[1];
        const bool toBelow = py <= to[1];
        // Edges with both ends on one side are skipped, horizontal ones among them, so the
        // division below never meets a zero height.
        if (fromBelow == toBelow) {
            continue;
        }
        bool crossed;
        if ((px <= from[0]) == (px <= to[0])) {
            crossed = px <= from[0];
        } else {
            // The edge (0,0) to (10,10) at y 4 crosses at x 4, so a point at x 3 counts it and one
            // at x 5 does not.
            crossed = px <= (py - from[1]) * (to[0] - from[0]) / (to[1] - from[1]) + from[0];
        }
        if (crossed) {
            winding += fromBelow ? -1 : 1;
        }
    }
    return winding != 0;
}

bool ellipseContains(const std::vector<Point>& quad, float rotationDegrees, std::int32_t x, std::int32_t y)
{
    if (quad.size() < 4) {
        return false;
    }
    const Point& p0 = quad[0];
    const Point& p1 = quad[1];
    const Point& p2 = quad[2];
    const Point& p3 = quad[3];
    const float height = distance(p0, p1);
    // Written as a negation so that NaN is refused along with zero, before the division.
    if (!(height > 0.0f)) {
        return false;
    }
    const float ratio = distance(p0, p3) / height;

    EllipseFrame frame;
    const Point centre{(p0[0] + p2[0]) * 0.5f, (p0[1] + p2[1]) * 0.5f};
    if (!truncatesTo(centre[0], 0) || !truncatesTo(centre[1], 0)) {
        frame.shift = {-centre[0], -centre[1]};
    }
    if (!truncatesTo(rotationDegrees, 0)) {
        const float radians = -rotationDegrees * kRadiansPerDegree;
        frame.cosine = std::cos(radians);
        frame.sine = std::sin(radians);
    }
    if (!truncatesTo(ratio, 1000)) {
        frame.stretch = ratio;
    }
    const Point top = frame.apply(p0);
    const Point bottom = frame.apply(p1);
    const Point point = frame.apply({static_cast<float>(x), static_cast<float>(y)});
    // An unturned quad 20 wide and 10 high has ratio 2; its left corners land at y -10 and 10,
    // giving radius 10. The point (20,5) lands at (10,0) and is just inside.
    return std::hypot(point[0], point[1]) <= std::fabs(bottom[1] - top[1]) * 0.5f;
}

} // namespace tvn::gui::collision_shapes
