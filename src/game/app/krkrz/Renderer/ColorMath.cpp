#include "game/app/krkrz/Renderer/ColorMath.h"

#include <algorithm>
#include <array>

namespace mirel::app::krkrz {

void Matrix4::multiply(float* out, const float* a, const float* b)
{
    // Computed aside first: `out` may be `b`.
    // Row by row: each row of the product is a sum of the rows of a, which
    // the compiler can do four columns at a time.
    std::array<float, 16> product{};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) {
            const float factor = b[row * 4 + k];
            for (int column = 0; column < 4; ++column) {
                product[static_cast<std::size_t>(row * 4 + column)] += factor * a[k * 4 + column];
            }
        }
    }
    std::copy(product.begin(), product.end(), out);
}

void makeColorBlendMatrix(float* matrix, std::uint32_t colour, std::int32_t amount)
{
    const float share = static_cast<float>(amount) / 255.0f;
    std::fill(matrix, matrix + 16, 0.0f);
    for (int channel = 0; channel < 3; ++channel) {
        matrix[channel * 5] = 1.0f - share;
        const auto value = static_cast<float>((colour >> (8 * channel)) & 0xFFu);
        matrix[12 + channel] = value * share / 255.0f;
    }
    matrix[15] = 1.0f;
}

void lerpColor(float* out, std::uint32_t from, std::uint32_t to, float t)
{
    for (int channel = 0; channel < 4; ++channel) {
        const auto a = static_cast<float>((from >> (8 * channel)) & 0xFFu) / 255.0f;
        const auto b = static_cast<float>((to >> (8 * channel)) & 0xFFu) / 255.0f;
        out[channel] = a + (b - a) * t;
    }
}

} // namespace mirel::app::krkrz
