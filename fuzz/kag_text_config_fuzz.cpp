// Reads the input as "KAGTextConfig.json" and looks up every record: whatever
// the bytes, nothing crashes, every glyph size is the default or within the
// accepted range, and no value is inf or NaN.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/app/krkrz/text/KAGTextConfig.h"

namespace {

using mirel::app::krkrz::KAGTextConfig;
using mirel::app::krkrz::KAGTextFontConfig;

// The accepted glyph sizes in layout units (1..512 design px / 1.5).
constexpr float kLargestSize = 512.0f / 1.5f;

void requireFinite(float value)
{
    if (!std::isfinite(value)) {
        std::abort();
    }
}

void checkFont(const KAGTextFontConfig& font)
{
    for (const float size : {font.textSize, font.rubySize}) {
        if (size < 0.0f || size > kLargestSize) {
            std::abort();
        }
    }
    for (const std::int32_t sizePx : {font.textSizePx, font.rubySizePx}) {
        if (sizePx < 0 || sizePx > 512) {
            std::abort();
        }
    }
    requireFinite(font.rubyOffset);
    requireFinite(font.lineSpacing);
    requireFinite(font.tracking);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto config = KAGTextConfig::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (std::int32_t language = 0; language < KAGTextConfig::kLanguageCount; ++language) {
        for (std::int32_t set = 0; set < KAGTextConfig::kFontSetCount; ++set) {
            checkFont(config->select(language, set));
        }
        for (std::int32_t shape = 0; shape < KAGTextConfig::kScreenShapeCount; ++shape) {
            for (std::int32_t mode = 0; mode < KAGTextConfig::kTextModeCount; ++mode) {
                requireFinite(config->selectWindow(mode, language, shape).lineWidthRatio);
            }
        }
    }
    requireFinite(config->italicRate());
    const float slope = config->italicSlope();
    if (!(slope >= 0.0f && slope <= 0.3640f)) { // tan(0) .. tan(20 degrees)
        std::abort();
    }
    return 0;
}
