// The column-major matrix times vector that GUI and media quads are placed with.
#include "tvn/gui/Matrix4.h"

#include <gtest/gtest.h>

namespace tvn::gui {
namespace {

TEST(Matrix4, TransformVector4IsColumnMajor)
{
    Matrix4 matrix;
    for (int i = 0; i < 16; ++i) {
        matrix.m[i] = static_cast<float>(i + 1);
    }
    // Row i of the product reads elements i, 4 + i, 8 + i and 12 + i.
    Vector4 out{};
    Matrix4::transformVector4(matrix, out, {1.0f, 10.0f, 100.0f, 1000.0f});
    EXPECT_EQ(out, (Vector4{13951.0f, 15062.0f, 16173.0f, 17284.0f}));

    // A translation sits in elements 12 to 14; `out` may be the input.
    Matrix4 move = Matrix4::identity();
    move.m[12] = 5.0f;
    move.m[13] = -3.0f;
    Vector4 point{1.0f, 2.0f, 0.0f, 1.0f};
    Matrix4::transformVector4(move, point, point);
    EXPECT_EQ(point, (Vector4{6.0f, -1.0f, 0.0f, 1.0f}));
}

} // namespace
} // namespace tvn::gui
