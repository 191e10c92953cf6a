#include "orlet/OlDwMatrix44.h"

namespace orlet::dw {

Matrix44 Matrix44::identity()
{
    Matrix44 result;
    for (int i = 0; i < 4; ++i) {
        result.at(i, i) = 1.0f;
    }
    return result;
}

Matrix44 Matrix44::makeOrtho(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    Matrix44 result;
    result.at(0, 0) = 2.0f / (right - left);
    result.at(1, 1) = 2.0f / (top - bottom);
    result.at(2, 2) = -2.0f / (farZ - nearZ);
    result.at(0, 3) = -(right + left) / (right - left);
    result.at(1, 3) = -(top + bottom) / (top - bottom);
    result.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    result.at(3, 3) = 1.0f;
    return result;
}

Matrix44 operator*(const Matrix44& a, const Matrix44& b)
{
    Matrix44 result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.at(row, k) * b.at(k, column);
            }
            result.at(row, column) = sum;
        }
    }
    return result;
}

} // namespace orlet::dw
