// The renderer's matrix and colour arithmetic: column-major products with
// aliasing, the transform order, colour blend matrices and interpolation.
#include "game/app/krkrz/Renderer/ColorMath.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace dravel::test::kagcolormath {
namespace {

using mirel::app::krkrz::Matrix4;
using Matrix = std::array<float, 16>;
using Vector = std::array<float, 4>;

constexpr Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// m x v with m column-major.
Vector apply(const Matrix& m, const Vector& v)
{
    Vector out{};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) {
            out[static_cast<std::size_t>(row)] +=
                m[static_cast<std::size_t>(k * 4 + row)] * v[static_cast<std::size_t>(k)];
        }
    }
    return out;
}

void expectNear(const Vector& actual, const Vector& expected)
{
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
    }
}

TEST(Matrix4, TransformOrderAndAliasing)
{
    // a translates by (5, 0, 0); b scales x by 2. a x b scales first, then
    // translates: (1, 0, 0, 1) goes to (7, 0, 0, 1); b x a would give 12.
    const Matrix a{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
    const Matrix b{2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Matrix separate{};
    Matrix4::multiply(separate.data(), a.data(), b.data());
    expectNear(apply(separate, {1, 0, 0, 1}), {7, 0, 0, 1});
    Matrix intoA = a;
    Matrix4::multiply(intoA.data(), intoA.data(), b.data());
    EXPECT_EQ(intoA, separate) << "out = a";
    Matrix intoB = b;
    Matrix4::multiply(intoB.data(), a.data(), intoB.data());
    EXPECT_EQ(intoB, separate) << "out = b";

    Matrix rotated{};
    Matrix4::rotateZ(rotated.data(), kIdentity.data(), std::numbers::pi_v<float> / 2);
    expectNear(apply(rotated, {1, 0, 0, 1}), {0, 1, 0, 1});

    // T x S x Rz x Ry x Rx: the x turn acts first, the translation last, and
    // the translation column is replaced rather than multiplied in.
    const float t[3] = {10, 20, 30};
    const float r[3] = {std::numbers::pi_v<float> / 2, 0, std::numbers::pi_v<float> / 2};
    const float s[3] = {2, 3, 4};
    Matrix transform{};
    Matrix4::makeTransform(transform.data(), t, r, s);
    // (0, 1, 0): Rx turns it to (0, 0, 1); Rz leaves it; S makes (0, 0, 4).
    expectNear(apply(transform, {0, 1, 0, 1}), {10, 20, 34, 1});
    // (1, 0, 0): Rx leaves it; Rz turns it to (0, 1, 0); S makes (0, 3, 0).
    expectNear(apply(transform, {1, 0, 0, 1}), {10, 23, 30, 1});
    const float ry[3] = {0, std::numbers::pi_v<float> / 2, 0};
    Matrix turnY{};
    Matrix4::makeTransform(turnY.data(), nullptr, ry, nullptr);
    expectNear(apply(turnY, {1, 0, 0, 1}), {0, 0, -1, 1});
    Matrix none{};
    Matrix4::makeTransform(none.data(), nullptr, nullptr, nullptr);
    EXPECT_EQ(none, kIdentity);
}

TEST(Matrix4, IdentityTestComparesAsFloats)
{
    // One element changed from the identity each: equal as floats or not.
    struct Case {
        std::size_t at;
        float value;
        bool identity;
    };
    const Case cases[] = {
        {1, -0.0f, true},
        {15, 1.0f, true},
        {0, 0.99999994f, false},
        {5, -1.0f, false},
        {10, 0.0f, false},
        {4, 1e-45f, false}, // the smallest denormal is no zero
        {7, std::numeric_limits<float>::quiet_NaN(), false},
        {12, 0.5f, false},
    };
    EXPECT_TRUE(Matrix4::isIdentity(kIdentity.data()));
    for (const Case& c : cases) {
        Matrix m = kIdentity;
        m[c.at] = c.value;
        EXPECT_EQ(Matrix4::isIdentity(m.data()), c.identity) << "element " << c.at << " = " << c.value;
        EXPECT_EQ(Matrix4::isIdentity(m.data()), m == kIdentity) << "as the float compare has it";
    }
}

TEST(ColorMath, BlendMatrixAndLerp)
{
    Matrix blend{};
    mirel::app::krkrz::makeColorBlendMatrix(blend.data(), 0xFFFFFFFFu, 0);
    EXPECT_EQ(blend, kIdentity) << "amount 0";
    // Amount 255 towards pure red: opaque white becomes opaque red, a
    // transparent pixel stays (0, 0, 0, 0); the top byte of the colour and
    // of the amount above 255 are ignored.
    mirel::app::krkrz::makeColorBlendMatrix(blend.data(), 0xAB0000FFu, 0x1FF);
    expectNear(apply(blend, {1, 1, 1, 1}), {1, 0, 0, 1});
    expectNear(apply(blend, {0, 0, 0, 0}), {0, 0, 0, 0});
    mirel::app::krkrz::makeColorBlendMatrix(blend.data(), 0x00336699u, 51);
    expectNear(apply(blend, {1, 1, 1, 0.5f}), {0.8f + 0.5f * 0.2f * 0x99 / 255.0f, 0.8f + 0.5f * 0.2f * 0x66 / 255.0f,
                                               0.8f + 0.5f * 0.2f * 0x33 / 255.0f, 0.5f});

    Vector colour{};
    mirel::app::krkrz::lerpColor(colour.data(), 0xFF000000u, 0xFFFFFFFFu, 0.5f);
    expectNear(colour, {0.5f, 0.5f, 0.5f, 1.0f});
    mirel::app::krkrz::lerpColor(colour.data(), 0x00000000u, 0xFF8000FFu, 0.25f);
    expectNear(colour, {0.25f, 0.0f, 0x80 / 255.0f * 0.25f, 0.25f});
}

} // namespace
} // namespace dravel::test::kagcolormath
