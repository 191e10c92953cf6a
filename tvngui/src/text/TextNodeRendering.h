#pragma once
// The arithmetic a text node renders, measures and draws with: the
// resolution factor small sizes are rendered at, pixel and effect sizes, the
// request flags, the shrink-to-fit loop, the colour-code prefix, the anchor
// placement, the blend-code mapping and the overflow pulse. Kept apart from
// the node so each rule can be checked without a font creator or a GL context.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tvn::gui::text_render {

// Request flags the text node sets (the font creator reads them).
inline constexpr std::uint32_t kFlagItalic = 0x1;
inline constexpr std::uint32_t kFlagBold = 0x2;
inline constexpr std::uint32_t kFlagRubySpace = 0x800000;
inline constexpr std::uint32_t kFlagMinimumLineHeight = 0x1000000;
inline constexpr std::uint32_t kFlagSynchronous = 0x2000000;
inline constexpr std::uint32_t kFlagProportional = 0x4000000;
inline constexpr std::uint32_t kFlagLineSpacingGiven = 0x8000000;
inline constexpr std::uint32_t kFlagLogicalHeight = 0x10000000;
inline constexpr std::uint32_t kFlagWideGlyphLayer = 0x20000000;
inline constexpr std::uint32_t kFlagMeasureOnly = 0x40000000;
inline constexpr std::uint32_t kFlagNoLineRules = 0x80000000;

// The smallest size the shrink-to-fit loops go down to, and their step.
inline constexpr std::int32_t kMinimumAdjustedSize = 4;
inline constexpr std::int32_t kAdjustStep = 2;
// The largest size still rendered at one and a half times its pixel size.
inline constexpr std::int32_t kLargestUpscaledSize = 18;
inline constexpr float kSmallSizeUpscale = 1.5f;

// How much larger than its pixel size a text of `size` is rendered: 1 with
// a fixed resolution, the node's own scale when it is not exactly 1, else
// 1.5 up to size 18 and 1 above.
float resolutionFactor(std::int32_t size, bool fixedResolution, float drawResolutionScale);

// (int)(size × scale + 0.5): the pixel size of a request.
std::int32_t scaledPixelSize(float size, float scale);

// max(1, (int)(amount × scale + 0.5)): the pixel size of an effect that is set.
std::int32_t effectPixelSize(float amount, float scale);

// Shrinks `size` by 2 (never below 4) while `measure(size)` is larger than
// `limit`; returns the size that fits, or 4. `measure` is asked at `size`
// first.
std::int32_t shrinkToFit(std::int32_t size, float limit, const std::function<float(std::int32_t)>& measure);

// The byte 0x02 and the colour as six upper-case hexadecimal digits, put in
// front of a text whose colour tags carry their own colours.
std::string colourCodePrefix(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// What an anchor code (0 LeftTop ... 8 RightBottom) adds to the image's
// origin, given the free space beside and below it.
std::array<float, 2> anchorOffset(std::int32_t alignment, float freeX, float freeY);

// The draw queue's blend mode for a node blend code (1 to 5); -1 for a code
// that changes nothing.
std::int32_t blendModeForCode(std::int32_t code);
// The draw queue's blend mode after a blended draw.
inline constexpr std::int32_t kRestoredBlendMode = 5;

// The overflow marks' alphas at `seconds` of running time: the red (too
// wide) mark fades in and the yellow (too high) one fades out once a second.
struct OverflowPulse {
    std::int32_t redAlpha = 0;
    std::int32_t yellowAlpha = 0;
};
OverflowPulse overflowPulse(float seconds);

} // namespace tvn::gui::text_render
