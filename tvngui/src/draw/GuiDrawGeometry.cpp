/*
 * Turns a rectangle into the four transformed corners that the draw functions queue, and a texel
 * region into texture coordinates. transformCorners sends each corner through transformPoint and
 * then, if asked, roundPoint, so shear and matrix work on unrounded values and rounding comes
 * last. Nothing here keeps state between calls.
 */
#include "GuiDrawGeometry.h"

#include <cmath>

#include "orlet/OlTexture.h"

namespace tvn::gui::detail {
namespace {

// Values at or beyond int's range (and NaN) are left as they are: the
// conversion would be undefined, and such a corner is off screen anyway.
float roundCoordinate(float value)
{
    // The cast truncates toward zero: 2.5 becomes 3.0 and gives 3, while -1.6 becomes -1.1 and
    // gives -1.
    const float shifted = value + 0.5f;
    if (!(std::fabs(shifted) < 2147483520.0f)) {
        return value;
    }
    return static_cast<float>(static_cast<int>(shifted));
}

} // namespace

Vector4 transformPoint(const Matrix4& matrix, float x, float y)
{
    Vector4 point{x, y, 0.0f, 1.0f};
    Matrix4::transformVector4(matrix, point, point);
    return point;
}

void roundPoint(Vector4& point)
{
    for (int i = 0; i < 3; ++i) {
        point[i] = roundCoordinate(point[i]);
    }
}

Corners transformCorners(const GuiRectF& rect, const Matrix4& matrix, float shear, bool round)
{
    Corners corners = {transformPoint(matrix, rect.x0, rect.y1), transformPoint(matrix, rect.x0 + shear, rect.y0),
                       transformPoint(matrix, rect.x1, rect.y1), transformPoint(matrix, rect.x1 + shear, rect.y0)};
    if (round) {
        for (Vector4& corner : corners) {
            roundPoint(corner);
        }
    }
    return corners;
}

bool isAllNaN(const GuiRectF& region)
{
    return std::isnan(region.x0) && std::isnan(region.y0) && std::isnan(region.x1) && std::isnan(region.y1);
}

bool isAllZero(const GuiRectF& region)
{
    return region.x0 == 0.0f && region.y0 == 0.0f && region.x1 == 0.0f && region.y1 == 0.0f;
}

GuiUvRect pixelRegionUv(const orlet::dw::OlTexture& texture, const GuiRectF& region)
{
    const auto width = static_cast<float>(texture.getWidth());
    const auto height = static_cast<float>(texture.getHeight());
    // y1 comes second because va belongs to the y1 edge: on a 128 x 64 texture, region (32, 16,
    // 64, 48) gives (0.25, 0.75, 0.5, 0.25).
    return {region.x0 / width, region.y1 / height, region.x1 / width, region.y0 / height};
}

} // namespace tvn::gui::detail
