#pragma once
// Corner arithmetic shared by the GUI draw functions: transforming and
// rounding corners and turning regions into texture coordinates.
#include <array>

#include "GuiDrawTypes.h"
#include "tvn/gui/Matrix4.h"

namespace orlet::dw {
class OlTexture;
}

namespace tvn::gui::detail {

// P0, P1, P2, P3 after the transform.
using Corners = std::array<Vector4, 4>;

Vector4 transformPoint(const Matrix4& matrix, float x, float y);
// (int)(v + 0.5) for x, y and z.
void roundPoint(Vector4& point);
// `shear` moves P1 and P3 (the y0 edge) along x before the transform.
Corners transformCorners(const GuiRectF& rect, const Matrix4& matrix, float shear, bool round);

bool isAllNaN(const GuiRectF& region);
bool isAllZero(const GuiRectF& region);
// A texel region of `texture` as (x0 / W, y1 / H, x1 / W, y0 / H).
GuiUvRect pixelRegionUv(const orlet::dw::OlTexture& texture, const GuiRectF& region);

} // namespace tvn::gui::detail
