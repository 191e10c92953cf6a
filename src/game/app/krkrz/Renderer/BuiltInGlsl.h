#pragma once
// The GLSL sources built into the program, selected by a shader's source
// name (a registry row's name, "blur2" for "blur"). No shader file is read.
#include <optional>
#include <string>
#include <string_view>

namespace mirel::app::krkrz {

struct GlslSources {
    std::string vertex;
    std::string fragment;
};

// Empty when the name selects no built-in pair.
std::optional<GlslSources> builtInGlsl(std::string_view sourceName);

namespace glsl {
// The stages, as the lookup combines them.
extern const char* const kStandardVertex;
extern const char* const kTwoCoordinateVertex;
extern const char* const kGlyphVertex;
extern const char* const kPositionVertex;
extern const char* const kColorMatrixFragment;
extern const char* const kColorMatrixRgbFragment;
extern const char* const kPlainFragment;
extern const char* const kGlyphFragment;
extern const char* const kGlyphEdgeFragment;
extern const char* const kGlyphMaskFragment;
extern const char* const kRuleFragment;
extern const char* const kCrossfadeFragment;
extern const char* const kMosaicFragment;
extern const char* const kScrollFragment;
extern const char* const kWaveFragment;
extern const char* const kHazeFragment;
extern const char* const kNoiseFragment;
extern const char* const kNoiseDodgeFragment;
extern const char* const kStretchFragment;
extern const char* const kDefocusFragment;
// A blur stage with the kernel of `kernel` (2, 4, 6 or 8), with or without the colour matrix.
std::string blurFragment(int kernel, bool colorMatrix);
// The graded blur, whose kernel follows blurLevel.
std::string gradedBlurFragment(bool colorMatrix);
} // namespace glsl

} // namespace mirel::app::krkrz
