// Which shader variants exist and which one a draw uses; no GL here.
#include <algorithm>

#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlShaderSet.h"

namespace orlet::dw {

std::uint8_t OlShaderVariantSpec::flags() const
{
    // Only what the selection looks at or reports is packed; positionOnly has no bit, so that
    // variant has to be known by its place in the list.
    return static_cast<std::uint8_t>((samplerCount & kVariantSamplerMask) | (alphaDiscard ? kVariantAlphaDiscard : 0) |
                                     (colorMatrix ? kVariantColorMatrix : 0));
}

std::vector<OlShaderVariantSpec> planShaderVariants(int textureUnits)
{
    std::vector<OlShaderVariantSpec> plan;
    auto addPair = [&plan](int samplers) {
        plan.push_back({samplers, false, false, false});
        plan.push_back({samplers, true, false, false});
    };
    // The position-only variant goes first because selectShaderVariant() skips index 0 in its
    // search and returns it when nothing else fits.
    plan.push_back({0, false, false, true});
    addPair(0);
    for (int samplers = 1; samplers <= 4; ++samplers) {
        if (textureUnits >= samplers) {
            addPair(samplers);
        }
    }
    plan.push_back({4, true, true, false});
    // Sampler counts rise through the plan, so the first match is also the smallest plain variant.
    // With 16 units the plan has 16 entries, ending with the pair for 16 samplers.
    for (int samplers : {8, 16, 32}) {
        if (textureUnits >= samplers) {
            addPair(samplers);
        }
    }
    return plan;
}

int selectShaderVariant(std::span<const std::uint8_t> variantFlags, int texturesNeeded, bool colorMatrixInUse)
{
    // Needing 3 textures without a colour matrix passes over the variants with 0, 1 and 2
    // samplers. Within a pair the one without discard comes first and is taken.
    for (std::size_t i = 1; i < variantFlags.size(); ++i) {
        const std::uint8_t flags = variantFlags[i];
        const bool enoughSamplers = (flags & kVariantSamplerMask) >= texturesNeeded;
        const bool matrixOk = !colorMatrixInUse || (flags & kVariantColorMatrix) != 0;
        if (enoughSamplers && matrixOk) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

int maxTextureCountOf(std::span<const std::uint8_t> variantFlags, int textureUnits)
{
    int largest = 0;
    for (std::uint8_t flags : variantFlags) {
        largest = std::max(largest, flags & kVariantSamplerMask);
    }
    return std::min(largest, textureUnits);
}

int texturesNeededBy(const OlDrawEnv& env)
{
    // The highest used slot decides, not the number of textures: with only slots 0 and 5 filled
    // the answer is 6, as the shader must reach slot 5.
    for (int slot = OlDrawEnv::kTextureSlotCount - 1; slot >= 0; --slot) {
        if (env.textures[slot]) {
            return slot + 1;
        }
    }
    return 0;
}

bool colorMatrixInUse(const OlDrawEnv& env)
{
    return !env.colorMatrix.isIdentity();
}

// Succeeds only for a purely diagonal matrix, where multiplying by it equals scaling each channel.
// A diagonal of 0.5, 0.5, 0.5, 1 gives just that tint. On failure tint may already be partly
// written, so use it only after true.
bool colorMatrixAsTint(const Matrix44& colorMatrix, float (&tint)[4])
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const float value = colorMatrix.at(row, column);
            if (row != column && value != 0.0f) {
                return false;
            }
        }
        // The test below is written as a negated range so that NaN fails it as well.
        const float factor = colorMatrix.at(row, row);
        // Above 1 the vertex colour would clamp before the texture multiplies it.
        if (!(factor >= 0.0f && factor <= 1.0f)) {
            return false;
        }
        tint[row] = factor;
    }
    return true;
}

} // namespace orlet::dw
