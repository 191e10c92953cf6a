// The helpers the media manager and the GUI share: column-major matrix times
// vector, and a float colour packed into the draw queue's 8-bit form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/app/math/Color.h"
#include "game/app/math/Matrix4.h"

namespace mirel::app::math {
namespace {

TEST(Color, ToRgba8PacksRedLowest)
{
    struct Case {
        Color color;
        std::uint32_t word;
    };
    const Case cases[] = {
        // Truncated, not rounded (0.5 × 255 = 127.5), and clamped.
        {{1.0f, 0.5f, 0.0f, 2.0f}, 0xFF007FFFu},
        {{-1.0f, 0.0f, 1.0f, 0.0f}, 0x00FF0000u},
        {{std::numeric_limits<float>::quiet_NaN(), 0.2f, 0.4f, 1.0f}, 0xFF663300u},
    };
    for (const Case& c : cases) {
        std::uint32_t word = 0x12345678u;
        Color::toRgba8(word, c.color);
        EXPECT_EQ(word, c.word) << std::hex << c.word;
    }
}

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
} // namespace mirel::app::math
