/*
 * Composes 4x4 matrices and colour values over float arrays the caller owns, keeping no state
 * between calls. The matrix product is the core: the rotation and transform functions build on it
 * and rely on its output being allowed to alias an input. The colour functions unpack bytes from
 * the lowest upwards and write their results without checking the pointers.
 */
#include "game/app/krkrz/Renderer/ColorMath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mirel::app::krkrz {
namespace {

using Matrix = std::array<float, 16>;

constexpr Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

void Matrix4::multiply(float* out, const float* a, const float* b)
{
    // Formed aside first: `out` may be `a` or `b`.
    Matrix product{};
    // An entry sums a row of a against a column of b, so on a column vector b acts first.
    for (int column = 0; column < 4; ++column) {
        for (int k = 0; k < 4; ++k) {
            const float factor = b[column * 4 + k];
            for (int row = 0; row < 4; ++row) {
                product[static_cast<std::size_t>(column * 4 + row)] += a[k * 4 + row] * factor;
            }
        }
    }
    std::copy(product.begin(), product.end(), out);
}

void Matrix4::rotateZ(float* out, const float* m, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const Matrix rotation{c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    multiply(out, m, rotation.data());
}

void Matrix4::makeTransform(float* out, const float* translation, const float* rotation, const float* scale)
{
    // Built in place: no temporary matrix and no copy for the common
    // translation-and-scale transform.
    std::copy(kIdentity.begin(), kIdentity.end(), out);
    if (scale != nullptr) {
        out[0] = scale[0];
        out[5] = scale[1];
        out[10] = scale[2];
    }
    if (rotation != nullptr) {
        // Each product goes on the right, so a vector is turned about x first, then y, then z, and
        // only then scaled.
        rotateZ(out, out, rotation[2]);
        const float cy = std::cos(rotation[1]);
        const float sy = std::sin(rotation[1]);
        const Matrix ry{cy, 0, -sy, 0, 0, 1, 0, 0, sy, 0, cy, 0, 0, 0, 0, 1};
        multiply(out, out, ry.data());
        const float cx = std::cos(rotation[0]);
        const float sx = std::sin(rotation[0]);
        const Matrix rx{1, 0, 0, 0, 0, cx, sx, 0, 0, -sx, cx, 0, 0, 0, 0, 1};
        multiply(out, out, rx.data());
    }
    // Until here the fourth column is still (0, 0, 0, 1), so writing it equals multiplying T in
    // from the left.
    if (translation != nullptr) {
        // The translation column is replaced, not multiplied in.
        out[12] = translation[0];
        out[13] = translation[1];
        out[14] = translation[2];
    }
}

void makeColorBlendMatrix(float* matrix, std::uint32_t colour, std::int32_t amount)
{
    // Only the low byte counts: 256 gives no blend and -1 a full one.
    const float share = static_cast<float>(static_cast<std::uint32_t>(amount) & 0xFFu) / 255.0f;
    std::fill(matrix, matrix + 16, 0.0f);
    for (int channel = 0; channel < 3; ++channel) {
        matrix[channel * 5] = 1.0f - share;
        const auto value = static_cast<float>((colour >> (8 * channel)) & 0xFFu);
        // With amount 128 and full red, a red of 0.2 at alpha 1 becomes 0.498 x 0.2 + 0.502, about
        // 0.602.
        matrix[12 + channel] = value * share / 255.0f;
    }
    matrix[15] = 1.0f;
}

void lerpColor(float* out, std::uint32_t from, std::uint32_t to, float t)
{
    for (int channel = 0; channel < 4; ++channel) {
        const auto a = static_cast<float>((from >> (8 * channel)) & 0xFFu) / 255.0f;
        const auto b = static_cast<float>((to >> (8 * channel)) & 0xFFu) / 255.0f;
        // t is not clamped, so values outside 0 to 1 extrapolate.
        out[channel] = a + (b - a) * t;
    }
}

} // namespace mirel::app::krkrz
