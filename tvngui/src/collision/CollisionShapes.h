#pragma once
// The point-in-shape tests of the hit areas, on points in screen pixels.
// Both follow the layout tool's arithmetic, so that a point on an edge
// lands on the same side as in the tool's own preview.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tvn::gui::collision_shapes {

using Point = std::array<float, 2>;

// Crossing-number test over the closed polygon; an empty polygon contains
// nothing. A downward crossing counts −1 and an upward one +1, so the
// winding is what decides, not the parity.
bool polygonContains(std::span<const Point> polygon, std::int32_t x, std::int32_t y);

// The ellipse inscribed in the quad p0 (top left), p1 (bottom left), p2, p3
// (top right), turned by `rotationDegrees` with the quad: the point is
// brought to the ellipse's frame (centre at the origin, turn undone, height
// stretched to the width) and is inside at a distance of at most half the
// width. Steps whose thousandths truncate to nothing are skipped.
bool ellipseContains(const std::vector<Point>& quad, float rotationDegrees, std::int32_t x, std::int32_t y);

} // namespace tvn::gui::collision_shapes
