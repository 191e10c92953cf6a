// Line-strip outlines: the rectangle and the collision shapes of the debug
// view. They leave the scissor as it is.
#include "GuiDraw.h"

#include <cmath>
#include <numbers>

#include "GuiDrawGeometry.h"
#include "GuiDrawTarget.h"
#include "orlet/OlDwQueue.h"

namespace tvn::gui {
namespace {

using orlet::dw::OlDwPoint;

// Tied to the step of pi / 20 in drawCollisionCircle: 40 such steps make exactly one full turn.
constexpr int kCircleSegments = 40;

OlDwPoint pointOf(const Vector4& v)
{
    return {v[0], v[1], v[2]};
}

// (a × wa + b × wb) / (wa + wb) on x, y and z.
OlDwPoint blend(const Vector4& a, float wa, const Vector4& b, float wb)
{
    const float sum = wa + wb;
    return {(a[0] * wa + b[0] * wb) / sum, (a[1] * wa + b[1] * wb) / sum, (a[2] * wa + b[2] * wb) / sum};
}

// `count` is the number of points, not of lines; a closed shape has to repeat its first point at
// the end.
void queueLines(const OlDwPoint* points, int count, GuiColor color)
{
    detail::drawQueue().addLineStrip(points, count, detail::packColor(color));
}

} // namespace

void GuiRect::drawColored(const GuiRectF& rect, const Matrix4& matrix, GuiColor color, bool exact)
{
    const detail::Corners p = detail::transformCorners(rect, matrix, 0.0f, !exact);
    // P3 comes before P2 because the corners are numbered in a zigzag; in numeric order the strip
    // would cut across the diagonal.
    const OlDwPoint points[5] = {pointOf(p[0]), pointOf(p[1]), pointOf(p[3]), pointOf(p[2]), pointOf(p[0])};
    queueLines(points, 5, color);
}

void GuiDraw::drawCollisionTriangle(const GuiRectF& rect, const Matrix4& matrix, GuiColor color)
{
    const detail::Corners p = detail::transformCorners(rect, matrix, 0.0f, true);
    // Midpoint of the y0 edge, so the base lies on the y1 edge. It is taken after the corners are
    // rounded and may hold a half: x of 0 and 5 gives 2.5.
    const OlDwPoint apex = blend(p[1], 1.0f, p[3], 1.0f);
    const OlDwPoint points[4] = {apex, pointOf(p[0]), pointOf(p[2]), apex};
    queueLines(points, 4, color);
}

void GuiDraw::drawCollisionHexagon(const GuiRectF& rect, const Matrix4& matrix, GuiColor color)
{
    const detail::Corners p = detail::transformCorners(rect, matrix, 0.0f, true);
    // Points sit at the quarters of the y0 and y1 edges and halfway along the other two. With an
    // identity matrix, (0, 0, 100, 40) gives (25, 0), (0, 20), (25, 40), (75, 40), (100, 20), (75,
    // 0) and back to (25, 0).
    const OlDwPoint first = blend(p[1], 3.0f, p[3], 1.0f);
    const OlDwPoint points[7] = {
        first,
        blend(p[0], 1.0f, p[1], 1.0f),
        blend(p[0], 3.0f, p[2], 1.0f),
        blend(p[2], 3.0f, p[0], 1.0f),
        blend(p[2], 1.0f, p[3], 1.0f),
        blend(p[3], 3.0f, p[1], 1.0f),
        first,
    };
    queueLines(points, 7, color);
}

void GuiDraw::drawCollisionCircle(const GuiRectF& rect, const Matrix4& matrix, GuiColor color)
{
    const float radius = (rect.x1 - rect.x0) / 2.0f;
    const float centreX = (rect.x0 + rect.x1) / 2.0f;
    const float centreY = (rect.y0 + rect.y1) / 2.0f;
    const float ratio = (rect.x1 - rect.x0) / (rect.y1 - rect.y0);
    // A ratio whose (int)(ratio × 1000) is 1000 counts as a circle; compared
    // in float so that a flat or NaN ratio never reaches the conversion.
    const float permille = ratio * 1000.0f;
    const bool circle = permille >= 1000.0f && permille < 1001.0f;
    OlDwPoint points[kCircleSegments + 1];
    for (int i = 0; i < kCircleSegments; ++i) {
        const double angle = i * std::numbers::pi / 20.0;
        const float x = radius * static_cast<float>(std::sin(angle));
        float y = radius * static_cast<float>(std::cos(angle));
        if (!circle) {
            // Scales the half width down to the half height: a 100 x 50 rectangle has radius 50
            // and ratio 2, so y reaches 25 from the centre.
            y /= ratio;
        }
        points[i] = pointOf(detail::transformPoint(matrix, x + centreX, y + centreY));
    }
    // Copied rather than computed, so the strip closes exactly on its start without a rounding
    // gap.
    points[kCircleSegments] = points[0];
    queueLines(points, kCircleSegments + 1, color);
}

} // namespace tvn::gui
