#pragma once
// One text to render into a text image: its style, its text with in-band
// control codes, the layout values and the sprite it fills. Made by
// GuiFontCreator::createFont and rendered on a font worker, or at once on the
// calling thread for a synchronous request.
#include <cstdint>
#include <string>
#include <vector>

#include "orlet/OlDwResource.h"
#include "tvn/gui/FontStyle.h"
#include "GuiFontConfig.h"
#include "GuiFontSprite.h"

namespace tvn::gui {

// Bits of FontStyle::flags beside italic (0) and bold (1).
namespace textflag {
// Copied into the main face's style flags before drawing.
inline constexpr std::uint32_t kFaceStyleBits = 0x00FFFFFFu;
// Every line is given room for ruby above it.
inline constexpr std::uint32_t kRubySpace = 1u << 23;
// With kMeasureOnly: the minimum line extent stays pixel size + 2.
inline constexpr std::uint32_t kKeepMinimumExtent = 1u << 24;
inline constexpr std::uint32_t kSynchronous = 1u << 25;
// No minimum advance when wrapping.
inline constexpr std::uint32_t kProportional = 1u << 26;
inline constexpr std::uint32_t kUseLineSpacingOverride = 1u << 27;
inline constexpr std::uint32_t kUseLogicalHeight = 1u << 28;
inline constexpr std::uint32_t kWideNormal = 1u << 29;
inline constexpr std::uint32_t kMeasureOnly = 1u << 30;
// No line-start and line-end rules.
inline constexpr std::uint32_t kNoLineRules = 1u << 31;
} // namespace textflag

struct FontRequest {
    FontStyle style;
    // UTF-8 with one-byte control codes.
    std::string text;
    // The sub font's SubOffset and the main font's Ruby and OffsetY; 0
    // without a FontParam.
    float subOffset = 0.0f;
    float ruby = 0.0f;
    float offsetY = 0.0f;
    std::int32_t wrapWidth = 0;
    // 0 to 8; 1, 4, 7 centre each line, 2, 5, 8 push it right.
    std::int32_t alignment = 0;
    bool fixedPitch = false;
    bool wrap = false;
    bool fixedLineHeight = false;
    bool halfSize = false;
    bool reportOverflow = false;
    // The sub font shares the main font's baseline.
    bool parent = false;
    std::int32_t lineHeight = 0;
    // The creator's; they outlive every request (the creator waits for its
    // workers before it changes them).
    const FontParam* mainParam = nullptr;
    const FontParam* subParam = nullptr;
    const std::vector<std::uint16_t>* lineHeadChars = nullptr;
    const std::vector<std::uint16_t>* lineEndChars = nullptr;
    orlet::dw::OlRefPtr<GuiFontSprite> sprite;
};

} // namespace tvn::gui
