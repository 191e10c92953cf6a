#pragma once
// The plain values the GUI draw functions take: rectangles, texture
// coordinates, scissor boxes and byte colours.
#include <cstdint>

namespace tvn::gui {

// (x0, y0) is one corner and (x1, y1) the opposite one. The corners are
// named P0 = (x0, y1), P1 = (x0, y0), P2 = (x1, y1), P3 = (x1, y0).
struct GuiRectF {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

// Texture coordinates of the corners of the same names: u0 at x0, va at y1,
// u1 at x1, vb at y0.
struct GuiUvRect {
    float u0 = 0.0f;
    float va = 0.0f;
    float u1 = 0.0f;
    float vb = 0.0f;
};

// All four 0 switches scissoring off.
struct GuiScissor {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct GuiColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

} // namespace tvn::gui
