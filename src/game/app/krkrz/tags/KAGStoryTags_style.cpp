// The text style tags: colour, edge and italics ("font"), ruby, the
// character size tags and their reset, and the text speed ("delay"). They
// change the style values of the current text layer, which apply to the
// characters put after the change.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

constexpr float kQuadScale = 2.0f;
constexpr float kLargeScale = 1.5f;
constexpr float kSmallScale = 0.6666667f;
constexpr float kMiniScale = 0.5f;

// Script colours are written 0xRRGGBB; the layer keeps red in the lowest
// byte. Invalid text reads as its valid hexadecimal prefix (0 when none).
std::uint32_t readColourWord(std::string_view text)
{
    std::size_t digits = 0;
    const std::uint32_t rgb = readLeadingHex(text, digits);
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

// Size and pen move together, so that the larger or smaller line still
// stands on the same baseline.
int applySize(float scale, std::int32_t baselineOffset)
{
    const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer();
    if (layer == nullptr) {
        return 1;
    }
    auto& style = layer->layout();
    style.glyphScale = scale;
    style.penY += style.textPx * (scale - 1.0f);
    style.shift = baselineOffset;
    return 1;
}

} // namespace

int KagScenario::tag_font(KagExecContext*, ScenarioData* data, int)
{
    const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer();
    if (layer == nullptr) {
        return 1;
    }
    auto& style = layer->layout();
    const KAGAttributeMap& attributes = data->attributes();
    if (const char* colour = findAttribute(attributes, "color")) {
        style.colour = readColourWord(colour);
    }
    if (const char* colour = findAttribute(attributes, "edgecolor")) {
        style.edgeColour = readColourWord(colour);
    }
    if (const char* edge = findAttribute(attributes, "edge")) {
        style.edgeColourOn = std::string_view(edge) != "false";
    }
    if (const char* italic = findAttribute(attributes, "italic")) {
        const std::string_view word(italic);
        style.italic = word == "true" || word == "1";
    }
    return 1;
}

int KagScenario::tag_ruby(KagExecContext*, ScenarioData* data, int elapsed)
{
    if (elapsed == 0) {
        logTag(*data);
    }
    const KAGAttributeMap& attributes = data->attributes();
    const char* text = getStringAttribute(attributes, "text", nullptr, "");
    const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer();
    if (layer == nullptr || *text == '\0') {
        return 1;
    }
    layer->pendingRubyText() = text;
    layer->layout().rubyBaseLength = decimalAttribute(attributes, "char", 1);
    layer->layout().perCharRuby = decimalAttribute(attributes, "o2o", 0) > 0;
    return 1;
}

int KagScenario::tag_quad(KagExecContext*, ScenarioData*, int)
{
    return applySize(kQuadScale, 0);
}

int KagScenario::tag_large(KagExecContext*, ScenarioData*, int)
{
    return applySize(kLargeScale, 0);
}

int KagScenario::tag_small(KagExecContext*, ScenarioData* data, int)
{
    // The most negative int has no opposite; it reads as the next one up.
    const std::int32_t yofs = std::max(decimalAttribute(data->attributes(), "yofs", 0), -INT32_MAX);
    return applySize(kSmallScale, -yofs);
}

int KagScenario::tag_mini(KagExecContext*, ScenarioData*, int)
{
    return applySize(kMiniScale, 0);
}

int KagScenario::tag_rf(KagExecContext*, ScenarioData*, int)
{
    const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer();
    if (layer == nullptr) {
        return 1;
    }
    layer->layout().resetGlyphStyle();
    return 1;
}

int KagScenario::tag_delay(KagExecContext*, ScenarioData* data, int)
{
    const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer();
    if (layer == nullptr) {
        return 1;
    }
    // "user" hands the speed back to the reader's setting, as absence does.
    const char* speed = findAttribute(data->attributes(), "speed");
    const bool readerSpeed = speed == nullptr || std::string_view(speed) == "user";
    layer->revealStyle().speedOverride = readerSpeed ? 0 : readDecimal(speed);
    return 1;
}

KagTagFamily storyStyleTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"rf", nullptr, &KagScenario::tag_rf, nullptr, KagCommandType::rf},
        {"large", nullptr, &KagScenario::tag_large, nullptr, KagCommandType::large},
        {"font", nullptr, &KagScenario::tag_font, nullptr, KagCommandType::font},
        {"quad", nullptr, &KagScenario::tag_quad, nullptr, KagCommandType::large},
        {"small", nullptr, &KagScenario::tag_small, nullptr, KagCommandType::large},
        {"mini", nullptr, &KagScenario::tag_mini, nullptr, KagCommandType::large},
        {"ruby", nullptr, &KagScenario::tag_ruby, nullptr, KagCommandType::none},
        {"resetfont", "rf", nullptr, nullptr, KagCommandType::none},
        {"delay", nullptr, &KagScenario::tag_delay, nullptr, KagCommandType::delay},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
