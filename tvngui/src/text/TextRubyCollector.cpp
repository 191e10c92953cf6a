/*
 * Builds one RubyEntry per ruby block: open clears the entry, the drawing and recording calls fill
 * it, and close moves it into the sprite's ruby block. The anchor index is not reset between
 * blocks, so ruby glyphs must be drawn in the order their anchors were appended.
 */
#include "TextRubyCollector.h"

#include <utility>

#include "tvn/gui/FontGlyph.h"
#include "tvn/gui/GuiFontBitmap.h"

namespace tvn::gui {

void TextRubyCollector::open(bool perGlyph)
{
    entry_ = RubyEntry{};
    entry_.perGlyph_ = perGlyph;
    hasStart_ = false;
    open_ = true;
}

void TextRubyCollector::drawRubyGlyph(FontGlyph& glyph, std::int32_t baseline, std::int32_t line)
{
    if (nextAnchor_ >= ruby_.getAnchorCount()) {
        return;
    }
    const RubyAnchor& anchor = ruby_.getAnchor(nextAnchor_++);
    const auto advance = static_cast<float>(anchor.advance);
    // A radius of 0 or less skips the effect and leaves its quad list untouched.
    auto effect = [&](const char* name, std::int32_t radius, auto blit, std::vector<RubyQuad>& quads) {
        if (radius <= 0) {
            return;
        }
        glyph.renderEffect(
            name,
            [&](GuiFontBitmap* bitmap) {
                RubyQuad quad;
                (ruby_.*blit)(anchor.x + bitmap->left, baseline - bitmap->top, *bitmap, &quad, line);
                quad.advance = advance;
                quads.push_back(quad);
                return true;
            },
            static_cast<float>(radius));
    };
    effect("outline", style_.outline, &Ruby::blitOutline, entry_.outlineQuads_);
    effect("dropshadow", style_.dropShadow, &Ruby::blitDropShadow, entry_.dropShadowQuads_);
    effect("blur", style_.blur, &Ruby::blitBlur, entry_.blurQuads_);
    glyph.render([&](GuiFontBitmap* bitmap) {
        RubyQuad quad;
        // The bitmap's top counts upward from the baseline, while strip rows count down: baseline
        // 20 and top 15 start at row 5.
        ruby_.blitGlyph(anchor.x + bitmap->left, baseline - bitmap->top, anchor.x, *bitmap, &quad, line);
        quad.advance = advance;
        entry_.quads_.push_back(quad);
        return true;
    });
}

void TextRubyCollector::addBaseGlyph(std::int32_t penX, std::int32_t runningX, std::int32_t lineY,
                                     const GuiFontGlyphRecord& record)
{
    if (!hasStart_) {
        entry_.startPenX_ = penX;
        hasStart_ = true;
    }
    // These three lists grow together, so one index names the same base glyph in each.
    entry_.basePenX_.push_back(runningX);
    entry_.baseLineY_.push_back(lineY);
    entry_.baseGlyphs_.push_back(record);
}

void TextRubyCollector::close()
{
    // Closing without an open block must not append an empty entry.
    if (!open_) {
        return;
    }
    ruby_.addEntry(std::move(entry_));
    entry_ = RubyEntry{};
    hasStart_ = false;
    open_ = false;
}

} // namespace tvn::gui
