/*
 * Turns a shader's source name into a vertex and fragment text. The table of fixed names is
 * searched first; a name not found there is parsed as a blur name with a level, whose fragment is
 * generated. A name that fits neither gives an empty result.
 */
#include "game/app/krkrz/Renderer/BuiltInGlsl.h"

#include <array>
#include <cstdlib>

namespace mirel::app::krkrz {
namespace {

// Holds the addresses of the stage pointers, so the strings are read only at lookup. A null
// `fragment` marks a row whose fragment is generated.
struct FixedPair {
    const char* name;
    const char* const* vertex;
    const char* const* fragment;
};

// The size must match the rows: with one row too few, the last name would be null and the lookup
// could not compare it.
const std::array<FixedPair, 19> kFixedPairs{{
    {"clear", &glsl::kStandardVertex, &glsl::kColorMatrixFragment},
    {"simple", &glsl::kStandardVertex, &glsl::kColorMatrixFragment},
    {"simplecma1", &glsl::kStandardVertex, &glsl::kColorMatrixRgbFragment},
    {"simplencm", &glsl::kStandardVertex, &glsl::kPlainFragment},
    {"font", &glsl::kGlyphVertex, &glsl::kGlyphFragment},
    {"fontedge", &glsl::kGlyphVertex, &glsl::kGlyphEdgeFragment},
    {"fontmask", &glsl::kGlyphVertex, &glsl::kGlyphMaskFragment},
    {"universal", &glsl::kTwoCoordinateVertex, &glsl::kRuleFragment},
    {"crossfade", &glsl::kTwoCoordinateVertex, &glsl::kCrossfadeFragment},
    {"mosaic", &glsl::kStandardVertex, &glsl::kMosaicFragment},
    {"scroll", &glsl::kStandardVertex, &glsl::kScrollFragment},
    {"wave", &glsl::kStandardVertex, &glsl::kWaveFragment},
    {"haze", &glsl::kStandardVertex, &glsl::kHazeFragment},
    {"noise", &glsl::kStandardVertex, &glsl::kNoiseFragment},
    {"noisedodge", &glsl::kStandardVertex, &glsl::kNoiseDodgeFragment},
    {"stretch", &glsl::kPositionVertex, &glsl::kStretchFragment},
    {"defocus", &glsl::kStandardVertex, &glsl::kDefocusFragment},
    {"blurb", &glsl::kStandardVertex, nullptr},
    {"blurbncm", &glsl::kStandardVertex, nullptr},
}};

// "blur<level>[ncm]": the level picks the kernel (2, 4, 6, and 8 for 8 to 14).
std::optional<GlslSources> blurSources(std::string_view name)
{
    constexpr std::string_view kPrefix = "blur";
    constexpr std::string_view kNoMatrix = "ncm";
    if (name.substr(0, kPrefix.size()) != kPrefix) {
        return std::nullopt;
    }
    std::string_view level = name.substr(kPrefix.size());
    // The suffix counts only with something before it, so "blurncm" keeps "ncm" as its level and
    // matches nothing.
    const bool noMatrix = level.size() > kNoMatrix.size() && level.substr(level.size() - kNoMatrix.size()) == kNoMatrix;
    if (noMatrix) {
        level.remove_suffix(kNoMatrix.size());
    }
    // Both arrays are paired by index. "blur10ncm" leaves level "10", index 4, and so kernel 8
    // without the matrix. Levels match as exact text, so "blur3" and "blur02" give nothing.
    static constexpr std::array<std::string_view, 7> kLevels{"2", "4", "6", "8", "10", "12", "14"};
    static constexpr std::array<int, 7> kKernels{2, 4, 6, 8, 8, 8, 8};
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        if (level == kLevels[i]) {
            return GlslSources{glsl::kStandardVertex, glsl::blurFragment(kKernels[i], !noMatrix)};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<GlslSources> builtInGlsl(std::string_view sourceName)
{
    for (const FixedPair& pair : kFixedPairs) {
        if (sourceName != pair.name) {
            continue;
        }
        // Must come before the dereference below. Of the two rows without a fragment, "blurb" gets
        // the colour matrix and "blurbncm" does not.
        if (pair.fragment == nullptr) {
            return GlslSources{*pair.vertex, glsl::gradedBlurFragment(sourceName == "blurb")};
        }
        return GlslSources{*pair.vertex, *pair.fragment};
    }
    return blurSources(sourceName);
}

} // namespace mirel::app::krkrz
