#pragma once
// The GLSL programs the immediate-mode queue draws with: one variant per
// number of texture samplers, with and without the colour matrix. GL thread
// only.
#include <cstdint>
#include <span>
#include <vector>

#include "orlet/OlDwMatrix44.h"
#include "orlet/OlDwResource.h"

namespace orlet::dw {

class OlDrawEnv;

// Vertex attribute semantics the queue feeds.
enum OlShaderSemantic : int {
    kSemanticPosition = 0,
    kSemanticNormal = 1,
    kSemanticColor0 = 2,
    kSemanticColor1 = 3,
    kSemanticTexCoord0 = 8,
    kSemanticTexCoord1 = 9,
    kSemanticCount = 16,
};

// Variant flags: bits 0-5 the sampler count, then these.
constexpr std::uint8_t kVariantSamplerMask = 0x3F;
constexpr std::uint8_t kVariantAlphaDiscard = 1u << 6;
constexpr std::uint8_t kVariantColorMatrix = 1u << 7;

struct OlShaderVariantSpec {
    int samplerCount = 0;
    bool colorMatrix = false;
    bool alphaDiscard = false;
    bool positionOnly = false; // draws plain red, ignoring vertex colours

    std::uint8_t flags() const;
    bool operator==(const OlShaderVariantSpec&) const = default;
};

struct OlShaderVariant {
    static constexpr int kMaxSamplers = 32;

    std::uint32_t program = 0;
    std::int32_t attribLocations[kSemanticCount];
    std::int32_t samplerLocations[kMaxSamplers];
    std::int32_t mvpLocation = -1;
    std::int32_t colorMatrixLocation = -1;
    std::int32_t colorLocation = -1;
    std::uint8_t flags = 0;

    int samplerCount() const { return flags & kVariantSamplerMask; }
};

// The variants to build, in order, for a GPU with `textureUnits` fragment
// texture units: position only; vertex colour without and with the matrix;
// 1 to 4 samplers as the units allow; a 4-sampler matrix variant that drops
// transparent pixels; 8, 16 and 32 samplers as the units allow.
std::vector<OlShaderVariantSpec> planShaderVariants(int textureUnits);

// Index of the variant to draw with: the first after the position-only one
// with enough samplers that applies the colour matrix when it is in use, or
// 0 when none does.
int selectShaderVariant(std::span<const std::uint8_t> variantFlags, int texturesNeeded, bool colorMatrixInUse);

// The most textures one draw may use with the built variants: the largest
// sampler count, but never more than the GPU's units (the 4-sampler discard
// variant is built even on a GPU with fewer).
int maxTextureCountOf(std::span<const std::uint8_t> variantFlags, int textureUnits);

// The last used texture slot of `env` plus one (0 when none).
int texturesNeededBy(const OlDrawEnv& env);
// True when `env`'s colour matrix differs from the identity.
bool colorMatrixInUse(const OlDrawEnv& env);

// The per-channel factors (red, green, blue, alpha) of a colour matrix that
// only scales each channel by 0 to 1, the common node tint; false for any
// other matrix. Such a tint can be multiplied into the vertex colours, so
// the draw needs no matrix variant (several times cheaper per pixel on a
// software rasteriser, where full-screen tinted fills cost the most).
bool colorMatrixAsTint(const Matrix44& colorMatrix, float (&tint)[4]);

class OlShaderSet : public OlDwResource<OlShaderSet> {
public:
    // Reads the GPU's texture unit count and builds the planned variants.
    OlShaderSet();
    ~OlShaderSet() override;

    // Selects the variant for `env`, makes its program current and uploads
    // the matrices, textures and colour it uses.
    void apply(const OlDrawEnv& env);
    // The current variant's location for `semantic`, -1 when absent.
    int getAttribLocation(int semantic) const;
    // The most textures one draw may use.
    int getMaxTextureCount() const { return maxTextureCount_; }

    const std::vector<OlShaderVariant>& getVariants() const { return variants_; }
    // Null until the first apply.
    const OlShaderVariant* getCurrentVariant() const { return current_; }

private:
    std::vector<OlShaderVariant> variants_;
    std::vector<std::uint8_t> variantFlags_;
    const OlShaderVariant* current_ = nullptr;
    int maxTextureCount_ = 0;
};

} // namespace orlet::dw
