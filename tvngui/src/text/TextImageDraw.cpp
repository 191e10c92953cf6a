#include "TextImageDraw.h"

#include <array>

#include "orlet/OlDwApi.h"
#include "tvn/gui/FontContext.h"
#include "tvn/gui/IGuiSystem.h"

#include "TextGlyphDrawer.h"

namespace tvn::gui {

namespace {

// Layer margins {left, right, rows}: the glyph layer's are fixed, an effect
// layer's rows leave room for its stroke (no image when the effect is off).
std::array<GuiFontSprite::Margins, GuiFontSprite::kLayerCount> layerMargins(const FontStyle& style)
{
    auto effect = [](std::int32_t radius) { return GuiFontSprite::Margins{-32, 4, radius > 0 ? 2 * radius + 8 : 0}; };
    return {GuiFontSprite::Margins{-32, 4, 8}, effect(style.outline),    effect(style.outlineMiddle),
            effect(style.outlineBack),         effect(style.dropShadow), effect(style.blur)};
}

// Textures are made where GL may be used: on this thread when the draw layer
// has a user context, else by a task on the GUI thread, which holds its own
// reference to the sprite.
void finishSprite(const FontRequest& request)
{
    GuiFontSprite& sprite = *request.sprite;
    if (orlet::dw::OlDwApi::getUserContext() != nullptr) {
        sprite.finishAndCreateTextures(request.halfSize);
        return;
    }
    sprite.finish(request.halfSize);
    if (IGuiSystem* system = IGuiSystem::getSingleton()) {
        system->postTask(0, [held = request.sprite] { held->createTextures(); });
    }
}

} // namespace

void drawTextImage(FontContext& context, const FontRequest& request, const FontMeasures& measures,
                   std::u16string_view text, const TextLayout& layout)
{
    if (!request.sprite) {
        return;
    }
    const FontStyle& style = request.style;
    request.sprite->prepare(layout.imageWidth, layout.imageHeight, (style.flags & textflag::kWideNormal) != 0,
                            request.reportOverflow, layerMargins(style));
    TextGlyphDrawer drawer(context, request, measures);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        drawer.drawLine(text, pos, layout.lines[i], static_cast<std::int32_t>(i));
    }
    finishSprite(request);
}

} // namespace tvn::gui
