#pragma once
// Points carried through a Matrix44 the way the draw code does: the matrix
// times a column vector (x, y, z, w).
#include <array>

#include "orlet/OlDwMatrix44.h"

namespace dravel::test {

using Vec4 = std::array<float, 4>;

inline Vec4 transformed(const orlet::dw::Matrix44& m, const Vec4& v)
{
    Vec4 out{};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) {
            out[row] += m.at(row, k) * v[k];
        }
    }
    return out;
}

} // namespace dravel::test
