#pragma once
// The ruby of one text string: every ruby character rendered at full size
// into a horizontal strip (plus one strip per effect), placed over its base
// text when the strips become textures and drawn from them at kRubyScale.
//
// Filled by the thread that renders the string, finished on the thread that
// creates textures, drawn on the main thread once the owning sprite is ready.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlTexture.h"
#include "../draw/GuiDrawTypes.h"
#include "GuiFontGlyphRecord.h"
#include "tvn/gui/Matrix4.h"

namespace tvn::gui {

struct GuiFontBitmap;

inline constexpr float kRubyScale = 0.46f;
inline constexpr float kRubyScaleInverse = 2.173913f;
// Margin on every side of the main strip.
inline constexpr std::int32_t kRubyStripMargin = 4;
// Added to each measured advance to give a character its slot in the strips.
inline constexpr std::int32_t kRubySlotSpacing = 10;

struct RubyAnchor {
    std::int32_t code = 0;
    // The slot's left edge in the strip.
    std::int32_t x = 0;
    std::int32_t advance = 0;
    std::int32_t reserved = 0;
};

struct RubyQuad {
    // Set by the placement, in ruby (unscaled) pixels.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // The bitmap's top-left in its strip.
    float stripX = 0.0f;
    float stripY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // The slot's left edge in the strip and the glyph's advance; only the
    // main quads' values are read.
    float penX = 0.0f;
    float advance = 0.0f;
    std::int32_t extra = 0;
};

// One ruby run over its base text.
struct RubyEntry {
    // Per base glyph: its pen x and the top y of its text line.
    std::vector<std::int32_t> basePenX_;
    std::vector<std::int32_t> baseLineY_;
    std::vector<RubyQuad> quads_;
    // The base glyphs' records in the normal layer (x includes its 32-pixel
    // left margin).
    std::vector<GuiFontGlyphRecord> baseGlyphs_;
    std::vector<RubyQuad> outlineQuads_;
    std::vector<RubyQuad> dropShadowQuads_;
    std::vector<RubyQuad> blurQuads_;
    std::int32_t startPenX_ = 0;
    // One ruby glyph per base glyph rather than one string over the run.
    bool perGlyph_ = false;
};

enum class RubyStrip { Text, Outline, DropShadow, Blur };

// Where one quad of a strip lands on screen, and the part of the strip it
// shows.
struct RubyQuadRects {
    GuiRectF screen;
    GuiRectF image;
};

// Sets the quads' offsets of one run over its base glyphs; `maxAdvance` is the
// base font's largest advance (the default gap is a quarter of it).
void placeRubyRun(RubyEntry& entry, float maxAdvance);

// The rectangles of one quad drawn at (x, y) with the sprite scale; `margin`
// is the strip's margin half-width, (offsetX, offsetY) the drop-shadow offset.
RubyQuadRects rubyQuadRects(const RubyQuad& quad, float x, float y, float margin, float offsetX, float offsetY,
                            float scaleX, float scaleY);

class Ruby {
public:
    Ruby() = default;
    Ruby(const Ruby&) = delete;
    Ruby& operator=(const Ruby&) = delete;

    // Measuring, by the renderer: it appends an anchor at x = getWidth(),
    // then adds the character's advance + kRubySlotSpacing.
    void addAnchor(const RubyAnchor& anchor) { anchors_.push_back(anchor); }
    const RubyAnchor& getAnchor(std::size_t index) const { return anchors_.at(index); }
    std::size_t getAnchorCount() const { return anchors_.size(); }
    void addAdvance(std::int32_t advance) { width_ += advance; }
    void growHeight(std::int32_t height);
    void setMaxAdvance(float maxAdvance) { maxAdvance_ = maxAdvance; }
    void setLineHeight(float lineHeight) { lineHeight_ = lineHeight; }
    float getLineHeight() const { return lineHeight_; }
    // The renderer appends one entry at the end of each ruby run.
    void addEntry(RubyEntry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<RubyEntry>& getEntries() const { return entries_; }

    // Allocates the strips for the text's effect sizes (below 1: no strip).
    // Does nothing for a string without ruby.
    void prepare(std::int32_t outlineSize, std::int32_t dropShadowSize, std::int32_t blurSize);

    // Copy a bitmap into a strip with the bitmap's top-left at (x, y) inside
    // the strip's margin; `quad`, when given, is filled for it. Rows that
    // would leave the strip are skipped and logged.
    void blitGlyph(std::int32_t x, std::int32_t y, std::int32_t penX, const GuiFontBitmap& bitmap, RubyQuad* quad,
                   std::int32_t extra);
    void blitOutline(std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, RubyQuad* quad, std::int32_t extra);
    void blitDropShadow(std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, RubyQuad* quad,
                        std::int32_t extra);
    void blitBlur(std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, RubyQuad* quad, std::int32_t extra);

    // On the thread that may create textures: uploads the strips (the blur
    // strip blurred first), frees their images and places every run.
    void createTextures();
    // Strip images before createTextures (empty when the strip has none);
    // words are alpha << 8 | luminance.
    const std::vector<std::uint16_t>& getPixels(RubyStrip strip) const;
    std::int32_t getWidth() const { return width_; }
    std::int32_t getHeight() const { return height_; }
    std::int32_t getOutlinePad() const { return outlinePad_; }
    std::int32_t getDropShadowPad() const { return dropShadowPad_; }
    std::int32_t getBlurPad() const { return blurPad_; }
    orlet::dw::OlTexture* getTexture() const { return texture_.get(); }
    orlet::dw::OlTexture* getOutlineTexture() const { return outlineTexture_.get(); }
    orlet::dw::OlTexture* getDropShadowTexture() const { return dropShadowTexture_.get(); }
    orlet::dw::OlTexture* getBlurTexture() const { return blurTexture_.get(); }

    // Draws every run's quads of one strip from `texture` (the sprite's copy
    // of that strip's texture; null draws nothing) at kRubyScale. `margin` is
    // 4 for the text strip and the effect strip's margin / 2 otherwise.
    void drawStrip(RubyStrip strip, orlet::dw::OlTexture* texture, float margin, float x, float y, float offsetX,
                   float offsetY, const float color[4], float scaleX, float scaleY, const Matrix4& matrix,
                   const GuiScissor& clip, bool exact) const;

private:
    std::vector<std::uint16_t>& pixelsOf(RubyStrip strip);
    // Blurs the blur strip's image twice, before its upload.
    void blurStrip();
    void placeRuns();
    void blitEffect(RubyStrip strip, std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, RubyQuad* quad,
                    std::int32_t extra);

    std::vector<RubyAnchor> anchors_;
    std::vector<RubyEntry> entries_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> dropShadowTexture_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> outlineTexture_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> blurTexture_;
    // Empty when the strip has no image.
    std::vector<std::uint16_t> pixels_;
    std::vector<std::uint16_t> dropShadowPixels_;
    std::vector<std::uint16_t> outlinePixels_;
    std::vector<std::uint16_t> blurPixels_;
    float maxAdvance_ = 0.0f;
    float lineHeight_ = 0.0f;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t outlinePad_ = 0;
    std::int32_t dropShadowPad_ = 0;
    std::int32_t blurPad_ = 0;
};

} // namespace tvn::gui
