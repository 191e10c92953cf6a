/*
 * Builds the identity and multiplies a matrix by a column vector; elements are stored column by
 * column, so m[12] to m[14] hold the translation.
 */
#include "tvn/gui/Matrix4.h"

namespace tvn::gui {

Matrix4 Matrix4::identity()
{
    Matrix4 matrix;
    matrix.m[0] = matrix.m[5] = matrix.m[10] = matrix.m[15] = 1.0f;
    return matrix;
}

void Matrix4::transformVector4(const Matrix4& matrix, Vector4& out, const Vector4& in)
{
    const std::array<float, 16>& m = matrix.m;
    Vector4 result;
    for (int i = 0; i < 4; ++i) {
        result[i] = m[i] * in[0] + m[4 + i] * in[1] + m[8 + i] * in[2] + m[12 + i] * in[3];
    }
    // Written only after all four sums, so out may be the same vector as in.
    out = result;
}

} // namespace tvn::gui
