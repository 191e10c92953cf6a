// The rotation builders and the aliasing-safe product of Matrix44.
#include "orlet/OlDwMatrix44.h"

#include <array>
#include <numbers>

#include <gtest/gtest.h>

#include "Matrix44Points.h"

namespace orlet::dw {
namespace {

using dravel::test::transformed;
using Vec = dravel::test::Vec4;

// The tolerance is needed because pi / 2 is not exact as a float, so its cosine comes out near 0
// but not at 0. The label tells which table row or check failed.
void expectNear(const Vec& actual, const Vec& expected, const char* what)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << " component " << i;
    }
}

// Garbage in the output must not survive: every element is written.
Matrix44 filledWith(float value)
{
    Matrix44 m;
    m.m.fill(value);
    return m;
}

TEST(Matrix44, QuarterTurnsCarryOneAxisOntoTheNext)
{
    struct Case {
        const char* name;
        // makeRotationZ returns its output, so its type does not match this pointer. The table
        // wraps it in a lambda without captures, which converts.
        void (*build)(Matrix44&, float);
        Vec from;
        Vec to;
    };
    // The turns follow the right-handed cycle: y to z about x, z to x about y, x to y about z. A
    // flipped sign would land on the negative axis.
    const Case cases[] = {
        {"about x", Matrix44::rotationX, {0, 1, 0, 1}, {0, 0, 1, 1}},
        {"about y", Matrix44::rotationY, {0, 0, 1, 1}, {1, 0, 0, 1}},
        {"about z", [](Matrix44& out, float a) { Matrix44::makeRotationZ(out, a); }, {1, 0, 0, 1}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        Matrix44 m = filledWith(7.0f);
        c.build(m, std::numbers::pi_v<float> / 2);
        expectNear(transformed(m, c.from), c.to, c.name);
        Matrix44 none = filledWith(7.0f);
        c.build(none, 0.0f);
        // Sine and cosine of 0 are exactly 0 and 1, so identity can be asked for without a
        // tolerance.
        EXPECT_TRUE(none.isIdentity()) << c.name;
    }
}

TEST(Matrix44, RotationZReturnsItsOutput)
{
    Matrix44 out;
    EXPECT_EQ(&Matrix44::makeRotationZ(out, 1.0f), &out);
}

TEST(Matrix44, MultiplyIsTheProductEvenWhenTheOutputIsAnOperand)
{
    Matrix44 scale = Matrix44::identity();
    scale.at(0, 0) = 2.0f;
    Matrix44 move = Matrix44::identity();
    move.at(0, 3) = 3.0f;
    Matrix44 out = filledWith(5.0f);
    EXPECT_EQ(&Matrix44::multiply(out, move, scale), &out);
    EXPECT_EQ(out, move * scale) << "x = 1 goes to 2 x 1 + 3: the right operand acts first";

    // Each operand is aliased in turn, because a product written straight into the output would
    // overwrite elements that later sums still read.
    Matrix44 left = move;
    Matrix44::multiply(left, left, scale);
    EXPECT_EQ(left, move * scale);
    Matrix44 right = scale;
    Matrix44::multiply(right, move, right);
    EXPECT_EQ(right, move * scale);
}

TEST(Matrix44, RotationBetweenTurnsOneUnitVectorIntoTheOther)
{
    const float half = std::numbers::sqrt2_v<float> / 2;
    struct Case {
        std::array<float, 3> from;
        std::array<float, 3> to;
    };
    // The last case has equal vectors: their cross product is zero and gives no axis, yet the
    // result must be a turn by nothing and not NaN.
    for (const Case& c : {Case{{0, 0, 1}, {1, 0, 0}}, Case{{1, 0, 0}, {0, half, half}}, Case{{0, 1, 0}, {0, 1, 0}}}) {
        const Matrix44 turn = Matrix44::rotationBetween(c.from, c.to);
        expectNear(transformed(turn, {c.from[0], c.from[1], c.from[2], 0}), {c.to[0], c.to[1], c.to[2], 0}, "turned");
        expectNear(transformed(turn, {0, 0, 0, 1}), {0, 0, 0, 1}, "a rotation, no move");
    }
}

TEST(Matrix44, ScaleAndRotateBasisKeepThePosition)
{
    const Matrix44 scale = Matrix44::makeScale({2, 3, 4});
    expectNear(transformed(scale, {1, 1, 1, 1}), {2, 3, 4, 1}, "scaled");

    Matrix44 placed = Matrix44::identity();
    placed.at(0, 3) = 5.0f;
    placed.at(2, 3) = -1.0f;
    // Only the axes turn. Multiplying the whole matrix by the turn from the left would also carry
    // the position (5, 0, -1) to (-1, 0, -5).
    const Matrix44 turned = Matrix44::rotateBasis(placed, Matrix44::rotationBetween({0, 0, 1}, {1, 0, 0}));
    expectNear(transformed(turned, {0, 0, 0, 1}), {5, 0, -1, 1}, "position column kept");
    expectNear(transformed(turned, {0, 0, 1, 0}), {1, 0, 0, 0}, "forward turned onto x");
}

} // namespace
} // namespace orlet::dw
