// Drawing a glyph sprite: whole layers, glyph by glyph while revealing or
// with scaled glyphs, the gradient, the ruby strips; and the reveal itself.
#include "GuiFontSprite.h"

#include <algorithm>
#include <limits>

#include "../draw/GuiDraw.h"
#include "../draw/GuiDrawTypes.h"

#include "../draw/GuiDrawTarget.h"

namespace tvn::gui {

namespace {

GuiRectF rectAt(float left, float top, float width, float height)
{
    return {left, top, left + width, top + height};
}

GuiRectF imageRect(const GuiFontGlyphRecord& glyph)
{
    return {glyph.x, glyph.y, glyph.x + glyph.width, glyph.y + glyph.height};
}

// The texture drawer's "whole texture" region.
GuiRectF wholeTextureRegion()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {nan, nan, nan, nan};
}

// Clamped before the cast because converting an out-of-range float to an integer is undefined. The
// fraction is cut off: 0.5 gives 127.5 and so 127.
std::uint8_t packedChannel(float channel)
{
    return std::uint8_t(std::clamp(channel * 255.0f, 0.0f, 255.0f));
}

GuiColor packedColor(const float* rgba)
{
    return {packedChannel(rgba[0]), packedChannel(rgba[1]), packedChannel(rgba[2]), packedChannel(rgba[3])};
}

} // namespace

// Draws a layer in one of three ways: the first revealCount_ glyphs during a reveal, one quad per
// glyph when some are scaled, or otherwise a single quad for the whole texture. The reveal is
// checked first, so it takes precedence over scaled glyphs.
void GuiFontSprite::drawLayer(Layer which, float x, float y, float offsetX, float offsetY, const float* color,
                              const Matrix4& transform, bool exact, bool gradient, bool horizontal)
{
    const GuiFontSpriteLayer& layer = layers_[which];
    orlet::dw::OlTexture* texture = layer.texture();
    if (texture == nullptr) {
        return;
    }
    const float sx = scaleX_;
    const float sy = scaleY_;
    // Moves the corner out by the margin so that the text itself starts at x: with x 100, a left
    // margin of 3 and a scale of 2, the image starts at 94. The offset is in unscaled pixels and
    // grows with the scale.
    const float x0 = x - float(layer.padLeft()) * sx + offsetX * sx;
    // padHeight covers the rows above and below together, so half of it lies above the text: 8
    // moves the image up 4 rows before scaling.
    const float y0 = y - float(layer.padHeight()) * 0.5f * sy + offsetY * sy + verticalOffset_ * sy;
    // The gradient path passes a null color, so it must not be read there.
    if (!gradient) {
        detail::setDrawColor(color[0], color[1], color[2], color[3]);
    }
    const GuiScissor clip{clipRect_[0], clipRect_[1], clipRect_[2], clipRect_[3]};
    const auto drawQuad = [&](const GuiRectF& region, const GuiRectF& rect) {
        if (gradient) {
            GuiDraw::drawTextureGradient(texture, region, rect, transform, clip, horizontal, exact);
        } else {
            GuiDraw::drawTexturePixels(texture, region, rect, transform, clip, exact);
        }
    };

    const std::vector<GuiFontGlyphRecord>& glyphs = layer.glyphs();
    if (revealMode_ && !revealFinished_) {
        // updateReveal counts the normal layer's glyphs, and an effect layer may have fewer
        // records; the limit keeps the index inside this layer's list.
        revealCount_ = std::min(revealCount_, std::int32_t(glyphs.size()));
        for (std::int32_t n = 0; n < revealCount_; ++n) {
            const GuiFontGlyphRecord& glyph = glyphs[n];
            // A record's rectangle serves both as the texture region and as the place in the quad,
            // so each glyph appears exactly where the full image would show it.
            drawQuad(imageRect(glyph),
                     rectAt(x0 + sx * glyph.x, y0 + sy * glyph.y, sx * glyph.width, sy * glyph.height));
        }
        return;
    }
    if (hasScaledGlyphs_) {
        for (std::size_t n = 0; n < glyphs.size(); ++n) {
            const GuiFontGlyphRecord& glyph = glyphs[n];
            const GlyphOffset offset = n < glyphOffsets_.size() ? glyphOffsets_[n] : GlyphOffset{0.0f, totalGrowth_};
            const float k = glyph.scale;
            // An enlarged glyph is drawn one unit smaller in each direction: 10 wide at scale 2
            // and sx 1 gives 19. At scale 1 or below nothing is taken off.
            const float v = k > 1.0f ? k - 1.0f : 0.0f;
            drawQuad(imageRect(glyph), rectAt(x0 + (glyph.x + offset.dx) * sx, y0 + (glyph.y + offset.dy) * sy,
                                              sx * glyph.width * k - v, sy * glyph.height * k - v));
        }
        return;
    }
    // Half-size images keep full-size margins, so the quad is sized from the
    // text's full size.
    const float width = halfSize_ ? float(2 * width_ + layer.padLeft()) : float(texture->getWidth());
    const float height = halfSize_ ? float(2 * height_ + layer.padHeight()) : float(texture->getHeight());
    // x0 and y0 already include the margins, so the scaled image grows right and down from that
    // corner and the text stays anchored at x and y.
    drawQuad(wholeTextureRegion(), rectAt(x0, y0, width * sx, height * sy));
}

void GuiFontSprite::drawNormal(float x, float y, const float* color, const Matrix4& transform, bool exact)
{
    drawLayer(kNormal, x, y, 0.0f, 0.0f, color, transform, exact, false, false);
}

void GuiFontSprite::drawOutline(float x, float y, const float* color, const Matrix4& transform, bool exact)
{
    drawLayer(kOutline, x, y, 0.0f, 0.0f, color, transform, exact, false, false);
}

void GuiFontSprite::drawOutlineMiddle(float x, float y, const float* color, const Matrix4& transform, bool exact)
{
    drawLayer(kOutlineMiddle, x, y, 0.0f, 0.0f, color, transform, exact, false, false);
}

void GuiFontSprite::drawOutlineBack(float x, float y, const float* color, const Matrix4& transform, bool exact)
{
    drawLayer(kOutlineBack, x, y, 0.0f, 0.0f, color, transform, exact, false, false);
}

void GuiFontSprite::drawBlur(float x, float y, const float* color, const Matrix4& transform, bool exact)
{
    drawLayer(kBlur, x, y, 0.0f, 0.0f, color, transform, exact, false, false);
}

// The shadow offset is multiplied by the sprite's scale in drawLayer: 2 pixels at scale 1.5 move
// the shadow by 3.
void GuiFontSprite::drawDropShadow(float x, float y, float offsetX, float offsetY, const float* color,
                                   const Matrix4& transform, bool exact)
{
    drawLayer(kDropShadow, x, y, offsetX, offsetY, color, transform, exact, false, false);
}

void GuiFontSprite::drawNormalGradient(float x, float y, const float* firstColor, const float* secondColor,
                                       const Matrix4& transform, bool horizontal, bool exact)
{
    if (layers_[kNormal].texture() != nullptr) {
        // The two colors go to GuiDraw beforehand, since drawLayer sets no color for a gradient.
        // Without a texture drawLayer draws nothing, so they are not set either.
        GuiDraw::setGradientColors(packedColor(firstColor), packedColor(secondColor));
    }
    drawLayer(kNormal, x, y, 0.0f, 0.0f, nullptr, transform, exact, true, horizontal);
}

void GuiFontSprite::drawRuby(float x, float y, const float* color, const Matrix4& transform, bool exact)
{
    const GuiScissor clip{clipRect_[0], clipRect_[1], clipRect_[2], clipRect_[3]};
    // The text strip has a fixed margin, while the effect strips below pass half of their own pad.
    ruby_.drawStrip(RubyStrip::Text, rubyTexture_.get(), float(kRubyStripMargin), x, y, 0.0f, 0.0f, color, scaleX_,
                    scaleY_, transform, clip, exact);
}

void GuiFontSprite::drawRubyOutline(float x, float y, const float* color, const Matrix4& transform, bool exact)
{
    const GuiScissor clip{clipRect_[0], clipRect_[1], clipRect_[2], clipRect_[3]};
    // Divided as a float so that an odd pad keeps its half: 5 gives 2.5, not 2.
    ruby_.drawStrip(RubyStrip::Outline, rubyOutlineTexture_.get(), float(rubyOutlinePad_) / 2.0f, x, y, 0.0f, 0.0f,
                    color, scaleX_, scaleY_, transform, clip, exact);
}

void GuiFontSprite::drawRubyBlur(float x, float y, const float* color, const Matrix4& transform, bool exact)
{
    const GuiScissor clip{clipRect_[0], clipRect_[1], clipRect_[2], clipRect_[3]};
    ruby_.drawStrip(RubyStrip::Blur, rubyBlurTexture_.get(), float(rubyBlurPad_) / 2.0f, x, y, 0.0f, 0.0f, color,
                    scaleX_, scaleY_, transform, clip, exact);
}

void GuiFontSprite::drawRubyDropShadow(float x, float y, float offsetX, float offsetY, const float* color,
                                       const Matrix4& transform, bool exact)
{
    const GuiScissor clip{clipRect_[0], clipRect_[1], clipRect_[2], clipRect_[3]};
    // The offsets are handed over unscaled, together with the scale factors.
    ruby_.drawStrip(RubyStrip::DropShadow, rubyDropShadowTexture_.get(), float(rubyDropShadowPad_) / 2.0f, x, y,
                    offsetX, offsetY, color, scaleX_, scaleY_, transform, clip, exact);
}

// Enters reveal mode with no glyph shown and the clock stopped. The calls go in order: this one,
// then setRevealInterval to start the clock, then updateReveal with each time step; until the
// reveal finishes, drawLayer shows only the glyphs counted so far.
void GuiFontSprite::startReveal()
{
    revealFinished_ = false;
    revealMode_ = true;
    revealCount_ = 0;
    revealRunning_ = false;
}

void GuiFontSprite::setRevealInterval(float seconds)
{
    // An interval set before startReveal is ignored, not remembered.
    if (!revealMode_) {
        return;
    }
    revealInterval_ = seconds;
    // A new interval restarts the reveal from the first glyph, even if one was running or had
    // finished.
    revealCount_ = 0;
    revealElapsed_ = 0.0f;
    revealRunning_ = true;
    revealFinished_ = false;
}

void GuiFontSprite::updateReveal(float dt)
{
    if (!ready_ || !revealMode_ || !revealRunning_) {
        return;
    }
    revealElapsed_ += dt;
    const std::int32_t glyphCount = std::int32_t(layers_[kNormal].glyphs().size());
    // No interval would take whole intervals off for ever: show everything.
    const bool instant = revealInterval_ <= 0.0f;
    if (glyphCount > 0 && !instant) {
        // The remainder carries over to the next call: with an interval of 0.5, a step of 1.25
        // shows two glyphs and leaves 0.25. A long step may show several glyphs at once.
        while (revealElapsed_ >= revealInterval_ && revealCount_ <= glyphCount - 1) {
            revealElapsed_ -= revealInterval_;
            ++revealCount_;
        }
        // Fewer glyphs than the total means the reveal goes on. A sprite without glyphs skips this
        // block and finishes on its first update.
        if (revealCount_ <= glyphCount - 1) {
            return;
        }
    }
    // Ends on the last glyph's index, so 3 glyphs leave 2. The layers are still drawn whole,
    // because drawLayer ignores the count once revealFinished_ is set.
    revealCount_ = std::max(0, glyphCount - 1);
    revealRunning_ = false;
    revealFinished_ = true;
}

void GuiFontSprite::finishReveal()
{
    // Has an effect only while the clock runs; between startReveal and setRevealInterval it
    // changes nothing.
    if (revealMode_ && revealRunning_ && !revealFinished_) {
        revealRunning_ = false;
        revealFinished_ = true;
        revealCount_ = std::max(0, std::int32_t(layers_[kNormal].glyphs().size()) - 1);
    }
}

bool GuiFontSprite::isRevealFinished() const
{
    // A sprite that never entered reveal mode counts as finished, so a caller waiting for the end
    // is not held up.
    return revealMode_ ? revealFinished_ : true;
}

} // namespace tvn::gui
