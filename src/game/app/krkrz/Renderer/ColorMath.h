#pragma once
// The colour helpers of the scenario renderer that layers use for their
// colour matrices and vectors.
//
// Stand-in: the renderer's helpers plug in here with the same calls and
// results; nothing of it needs GL.
#include <cstdint>

namespace mirel::app::krkrz {

struct Matrix4 {
    // Row-major 4 x 4 floats: out = b x a. `out` may be `b` (not `a`).
    static void multiply(float* out, const float* a, const float* b);
};

// A colour matrix that blends towards `colour` (red in the low byte) by
// amount / 255: the first three diagonal entries are 1 - amount/255 and the
// colour offsets (channel x amount/255) / 255 sit in entries 12, 13 and 14,
// the fourth column of the shaders' column-major layout.
void makeColorBlendMatrix(float* matrix, std::uint32_t colour, std::int32_t amount);

// Four floats (red, green, blue, opacity; bytes scaled to 0..1) between two
// packed colours (red in the low byte) at t in 0..1.
void lerpColor(float* out, std::uint32_t from, std::uint32_t to, float t);

} // namespace mirel::app::krkrz
