#pragma once
// A 4 × 4 float matrix in OpenGL's column-major order (element (row, column)
// at m[column * 4 + row]); the GUI places its nodes and quads with it, the
// game's media manager its movie quads.
#include <array>

namespace tvn::gui {

using Vector4 = std::array<float, 4>;

struct Matrix4 {
    std::array<float, 16> m{};

    static Matrix4 identity();
    // out = matrix × in. `out` may be `in`.
    static void transformVector4(const Matrix4& matrix, Vector4& out, const Vector4& in);
};

} // namespace tvn::gui
