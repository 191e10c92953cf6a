#pragma once
// The colour and font sets a GUI manager reads from its composition files
// ("CompositionColor.cfg" and "CompositionFont.cfg" under the root's
// "/font/"); text and image nodes name them as groups by their id.
#include <array>
#include <cstdint>
#include <string>

namespace tvn::gui {

struct GuiColorSet {
    // Which colours the set gave; a set that omits one carries the previous
    // set's value.
    static constexpr std::uint32_t kAddColorGiven = 0x1;
    static constexpr std::uint32_t kMulColorGiven = 0x2;

    std::string label;
    std::array<float, 3> addColor{0.0f, 0.0f, 0.0f};
    std::array<float, 3> mulColor{1.0f, 1.0f, 1.0f};
    std::uint32_t present = 0;
    // 1 + the sets stored before it, in 8 bits: the 256th set gets 0, which
    // names no group.
    std::uint8_t id = 0;
};

// Fields in the order of the file's elements; `present` has one bit per
// element that was given (the k...Given values).
struct GuiFontSet {
    using Rgb = std::array<std::uint8_t, 3>;

    static constexpr std::uint32_t kFontNameGiven = 0x1;
    static constexpr std::uint32_t kSubFontNameGiven = 0x2;
    static constexpr std::uint32_t kFontSizeGiven = 0x4;
    static constexpr std::uint32_t kBoldGiven = 0x8;
    static constexpr std::uint32_t kItalicGiven = 0x10;
    static constexpr std::uint32_t kTextColorGiven = 0x20;
    static constexpr std::uint32_t kOutlineSizeGiven = 0x40;
    static constexpr std::uint32_t kOutlineColorGiven = 0x80;
    static constexpr std::uint32_t kMiddleOutlineSizeGiven = 0x100;
    static constexpr std::uint32_t kMiddleOutlineColorGiven = 0x200;
    static constexpr std::uint32_t kBackOutlineSizeGiven = 0x400;
    static constexpr std::uint32_t kBackOutlineColorGiven = 0x800;
    static constexpr std::uint32_t kShadowAlphaGiven = 0x1000;
    static constexpr std::uint32_t kShadowDistanceGiven = 0x2000;
    static constexpr std::uint32_t kShadowAngleGiven = 0x4000;
    static constexpr std::uint32_t kShadowColorGiven = 0x8000;
    static constexpr std::uint32_t kBlurSizeGiven = 0x10000;
    static constexpr std::uint32_t kBlurAlphaGiven = 0x20000;
    static constexpr std::uint32_t kBlurColorGiven = 0x40000;
    static constexpr std::uint32_t kGradationGiven = 0x80000;
    static constexpr std::uint32_t kGradationColorGiven = 0x100000;
    static constexpr std::uint32_t kGradationDirGiven = 0x200000;

    std::string label;
    // The label of the set whose values the group shows now (applyFontSet).
    std::string alias;
    std::string fontName;
    std::string subFontName;
    Rgb textColor{255, 255, 255};
    Rgb outlineColor{0, 0, 0};
    Rgb middleOutlineColor{0, 0, 0};
    Rgb backOutlineColor{0, 0, 0};
    Rgb shadowColor{0, 0, 0};
    Rgb blurColor{0, 0, 0};
    Rgb gradationColor{255, 255, 255};
    float shadowAlpha = 0.0f;
    float blurAlpha = 0.0f;
    std::uint32_t present = 0;
    std::int32_t fontSize = 0;
    std::int32_t outlineSize = 0;
    std::int32_t middleOutlineSize = 0;
    std::int32_t backOutlineSize = 0;
    std::int32_t shadowDistance = 0;
    std::int32_t shadowAngle = 45;
    std::int32_t blurSize = 0;
    // 1 horizontal, 0 otherwise.
    std::int32_t gradationDirection = 0;
    bool bold = false;
    bool italic = false;
    bool gradation = false;
    std::uint8_t id = 0;
};

} // namespace tvn::gui
