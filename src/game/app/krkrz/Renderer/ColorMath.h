#pragma once
// Matrix and colour arithmetic of the KAG renderer. Matrices are 16 floats
// in column-major order (element (row i, column j) at 4j + i) applied to
// column vectors; packed colours hold red in the lowest byte, alpha in the
// highest.
#include <cstdint>

namespace mirel::app::krkrz {

struct Matrix4 {
    // out = a x b; `out` may be `a` or `b`.
    static void multiply(float* out, const float* a, const float* b);
    // out = m x Rz(angle), angle in radians; `out` may be `m`.
    static void rotateZ(float* out, const float* m, float angle);
    // out = T x S x Rz x Ry x Rx from the optional 3-float translation,
    // rotation angles (radians) and scale.
    static void makeTransform(float* out, const float* translation, const float* rotation, const float* scale);
};

// A colour matrix that blends towards `colour` (its top byte ignored) by
// (amount & 0xFF) / 255, in proportion to the pixel's alpha; alpha unchanged.
void makeColorBlendMatrix(float* matrix, std::uint32_t colour, std::int32_t amount);

// Four floats (red, green, blue, alpha as byte / 255) between two packed
// colours at t.
void lerpColor(float* out, std::uint32_t from, std::uint32_t to, float t);

} // namespace mirel::app::krkrz
