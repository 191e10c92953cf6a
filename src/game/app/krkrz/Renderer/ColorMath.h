#pragma once
// Matrix and colour arithmetic of the KAG renderer. Matrices are 16 floats
// in column-major order (element (row i, column j) at 4j + i) applied to
// column vectors; packed colours hold red in the lowest byte, alpha in the
// highest.
#include <cstdint>
#include <cstring>

namespace mirel::app::krkrz {

struct Matrix4 {
    // out = a x b; `out` may be `a` or `b`.
    static void multiply(float* out, const float* a, const float* b);
    // Whether `m` compares equal to the identity, element by element as
    // floats compare (a zero of either sign is 0). Inline and without an
    // early exit: every layer and every draw asks, and the compiler makes
    // the sixteen compares a few vector operations.
    static bool isIdentity(const float* m)
    {
        // 1.0f on the diagonal; off it a zero, its sign bit masked off.
        constexpr std::uint32_t kOne = 0x3F800000u;
        constexpr std::uint32_t kAll = 0xFFFFFFFFu;
        constexpr std::uint32_t kNoSign = 0x7FFFFFFFu;
        constexpr std::uint32_t kBits[16] = {kOne, 0, 0, 0, 0, kOne, 0, 0, 0, 0, kOne, 0, 0, 0, 0, kOne};
        constexpr std::uint32_t kMask[16] = {kAll,    kNoSign, kNoSign, kNoSign, kNoSign, kAll,    kNoSign, kNoSign,
                                             kNoSign, kNoSign, kAll,    kNoSign, kNoSign, kNoSign, kNoSign, kAll};
        std::uint32_t words[16];
        std::memcpy(words, m, sizeof(words));
        std::uint32_t differs = 0;
        for (int i = 0; i < 16; ++i) {
            differs |= (words[i] ^ kBits[i]) & kMask[i];
        }
        return differs == 0;
    }
    // out = m x Rz(angle), angle in radians; `out` may be `m`.
    static void rotateZ(float* out, const float* m, float angle);
    // out = T x S x Rz x Ry x Rx from the optional 3-float translation,
    // rotation angles (radians) and scale.
    static void makeTransform(float* out, const float* translation, const float* rotation, const float* scale);
};

// A colour matrix that blends towards `colour` (its top byte ignored) by
// (amount & 0xFF) / 255, in proportion to the pixel's alpha; alpha unchanged.
void makeColorBlendMatrix(float* matrix, std::uint32_t colour, std::int32_t amount);

// Four floats (red, green, blue, alpha as byte / 255) between two packed
// colours at t.
void lerpColor(float* out, std::uint32_t from, std::uint32_t to, float t);

} // namespace mirel::app::krkrz
