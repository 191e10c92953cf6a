// Which shader variants are built and which one a draw picks, without GL.
#include "ShaderPlanFlags.h"
#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlShaderSet.h"
#include "orlet/OlTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orlet::dw {
namespace {

using test::flagsOf;

// Pins down which shader variants are planned for a given number of texture units and which of
// them a draw then selects, all without GL. The plan is reduced to its flag bytes by flagsOf, and
// selection works on that list, returning an index into it. A flag byte holds the sampler count
// combined with the colour matrix and alpha discard bits. What a draw needs is read from
// OlDrawEnv, and colorMatrixAsTint is checked separately.
constexpr std::uint8_t M = kVariantColorMatrix;
constexpr std::uint8_t D = kVariantAlphaDiscard;

TEST(ShaderSet, BuildOrderFollowsTheTextureUnits)
{
    // Order matters because selection returns positions in this list. The two leading zeros are
    // different programs: the first takes a position only, the second also a vertex colour, which
    // the flag byte alone cannot show.
    const std::vector<std::uint8_t> full = {0, 0,     M,         1, 1 | M, 2,  2 | M,  3,  3 | M,
                                            4, 4 | M, 4 | M | D, 8, 8 | M, 16, 16 | M, 32, 32 | M};
    EXPECT_EQ(flagsOf(planShaderVariants(32)), full);
    EXPECT_EQ(planShaderVariants(32).size(), 18u);
    EXPECT_TRUE(planShaderVariants(32)[0].positionOnly);
    EXPECT_FALSE(planShaderVariants(32)[1].positionOnly);

    const std::vector<std::uint8_t> sixteen = {0,     0, M,     1,         1 | M, 2,     2 | M, 3,
                                               3 | M, 4, 4 | M, 4 | M | D, 8,     8 | M, 16,    16 | M};
    EXPECT_EQ(flagsOf(planShaderVariants(16)), sixteen);

    // The discarding variant with four samplers stays in the plan although there are only two
    // units, while the other variants stop at two samplers.
    const std::vector<std::uint8_t> two = {0, 0, M, 1, 1 | M, 2, 2 | M, 4 | M | D};
    EXPECT_EQ(flagsOf(planShaderVariants(2)), two);
}

TEST(ShaderSet, MaxTextureCountStaysWithinTheGpusUnits)
{
    EXPECT_EQ(maxTextureCountOf(flagsOf(planShaderVariants(32)), 32), 32);
    EXPECT_EQ(maxTextureCountOf(flagsOf(planShaderVariants(16)), 16), 16);
    // Sampler counts jump from 4 to 8 to 16, so with 12 units the widest variant that fits has 8.
    EXPECT_EQ(maxTextureCountOf(flagsOf(planShaderVariants(12)), 12), 8);
    // The discard variant samples four textures, but two units cannot bind them.
    EXPECT_EQ(maxTextureCountOf(flagsOf(planShaderVariants(2)), 2), 2);
    EXPECT_EQ(maxTextureCountOf(flagsOf(planShaderVariants(1)), 1), 1);
}

TEST(ShaderSet, Selection)
{
    const std::vector<std::uint8_t> full = flagsOf(planShaderVariants(32));
    const std::vector<std::uint8_t> two = flagsOf(planShaderVariants(2));
    // Both index and flags are stored, since flags of 0 fit index 0 as well as index 1.
    struct Case {
        const std::vector<std::uint8_t>* variants;
        int texturesNeeded;
        bool colorMatrix;
        std::uint8_t expectedFlags;
        int expectedIndex;
    };
    // The sampler count is rounded up to the next variant: 5 textures take the one with 8, and 17
    // take the one with 32.
    const Case cases[] = {
        {&full, 0, false, 0, 1}, // vertex colour, not the position-only program
        {&full, 0, true, M, 2},
        {&full, 2, false, 2, 5},
        {&full, 2, true, 2 | M, 6},
        {&full, 4, true, 4 | M, 10}, // the plain matrix variant comes before the discarding one
        {&full, 5, false, 8, 12},
        {&full, 17, true, 32 | M, 17},
        {&two, 3, false, 4 | M | D, 7}, // only the discarding variant has room
        {&two, 5, false, 0, 0},         // nothing qualifies: position only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.texturesNeeded << " textures, matrix " << c.colorMatrix);
        const int index = selectShaderVariant(*c.variants, c.texturesNeeded, c.colorMatrix);
        EXPECT_EQ(index, c.expectedIndex);
        // The cast relies on the index never being negative; when nothing qualifies the result is
        // 0, not -1.
        EXPECT_EQ((*c.variants)[static_cast<size_t>(index)], c.expectedFlags);
    }
}

TEST(ShaderSet, NeedsAreReadFromTheDrawEnvironment)
{
    OlDrawEnv env;
    EXPECT_EQ(texturesNeededBy(env), 0);
    EXPECT_FALSE(colorMatrixInUse(env));

    OlRefPtr<OlTexture> texture;
    // Wrapping an existing name makes no texture, so an arbitrary name such as 9 will do without a
    // context.
    OlTexture::wrapGlTexture(texture, 9, 2, 2);
    env.textures[1] = texture.get(); // slot 0 empty: still two samplers
    EXPECT_EQ(texturesNeededBy(env), 2);
    // The need is the highest filled slot plus one, not the number of filled slots: slot 31 gives
    // 32 with only two slots in use.
    env.textures[31] = texture.get();
    EXPECT_EQ(texturesNeededBy(env), 32);

    // An element off the diagonal counts as use of the matrix just as a changed scale would.
    env.colorMatrix.at(3, 2) = 0.25f;
    EXPECT_TRUE(colorMatrixInUse(env));
}

TEST(ShaderSet, OnlyAChannelScaleFrom0To1IsATint)
{
    // Sets the diagonal only and relies on a default Matrix44 being zero elsewhere; otherwise the
    // plain scales below would not pass as tints.
    auto diagonal = [](float r, float g, float b, float a) {
        Matrix44 matrix;
        matrix.at(0, 0) = r;
        matrix.at(1, 1) = g;
        matrix.at(2, 2) = b;
        matrix.at(3, 3) = a;
        return matrix;
    };
    Matrix44 mixesChannels = diagonal(1, 1, 1, 1);
    mixesChannels.at(0, 2) = 0.5f;
    // Row 3 produces alpha, so a value in its column 0 feeds red into alpha, which four separate
    // factors cannot express.
    Matrix44 scalesIntoAlpha = diagonal(0.5f, 0.5f, 0.5f, 1);
    scalesIntoAlpha.at(3, 0) = 0.1f;
    struct Case {
        const char* name;
        Matrix44 matrix;
        bool isTint;
    };
    const Case cases[] = {
        {"identity", Matrix44::identity(), true},      {"node colour", diagonal(0.1f, 0.13f, 0.25f, 1), true},
        {"faded", diagonal(1, 1, 1, 0), true},         {"brightens", diagonal(1.5f, 1, 1, 1), false},
        {"negative", diagonal(-0.5f, 1, 1, 1), false}, {"not a number", diagonal(1, std::nanf(""), 1, 1), false},
        {"mixes channels", mixesChannels, false},      {"alpha from red", scalesIntoAlpha, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -1, a value outside the range of a tint, so a channel left unwritten shows up
        // in the comparison.
        float tint[4] = {-1, -1, -1, -1};
        ASSERT_EQ(colorMatrixAsTint(c.matrix, tint), c.isTint);
        if (c.isTint) {
            for (int channel = 0; channel < 4; ++channel) {
                EXPECT_EQ(tint[channel], c.matrix.at(channel, channel));
            }
        }
    }
}

} // namespace
} // namespace orlet::dw
