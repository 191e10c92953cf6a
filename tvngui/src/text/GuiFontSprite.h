#pragma once
// The finished image of one text string: the glyph layer and up to five
// effect layers ("outline", "outlineMiddle", "outlineBack", "dropshadow",
// "blur") plus the string's ruby strips. A font worker fills and finishes
// it; the GUI thread makes the textures and draws it. Both threads hold
// references, so the count is atomic.
#include <array>
#include <cstdint>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "orlet/OlTexture.h"
#include "GuiFontSpriteLayer.h"
#include "tvn/gui/Matrix4.h"
#include "Ruby.h"

namespace tvn::gui {

struct GuiFontBitmap;

class GuiFontSprite : public orlet::OlRefCountedAttr<orlet::noncopyable, int> {
public:
    enum Layer : int { kNormal = 0, kOutline, kOutlineMiddle, kOutlineBack, kDropShadow, kBlur, kLayerCount };

    // {left, right, rows} margins per layer, in layer order.
    struct Margins {
        std::int32_t left = 0;
        std::int32_t right = 0;
        std::int32_t rows = 0;
    };
    struct GlyphOffset {
        float dx = 0.0f;
        float dy = 0.0f;
    };

    GuiFontSprite();
    ~GuiFontSprite() override;

    // Building, on the thread that renders the string.
    void prepare(std::int32_t width, std::int32_t height, bool wideNormal, bool reportOverflow,
                 const std::array<Margins, kLayerCount>& margins);
    void blitNormal(std::int32_t penX, std::int32_t bearingX, std::int32_t y, const GuiFontBitmap& bitmap,
                    std::uint32_t rgb, float scale, std::int32_t line, GuiFontGlyphRecord* record);
    void blitOutline(std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, float scale, std::int32_t line,
                     GuiFontGlyphRecord* record);
    void blitOutlineMiddle(std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, float scale, std::int32_t line,
                           GuiFontGlyphRecord* record);
    void blitOutlineBack(std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, float scale, std::int32_t line,
                         GuiFontGlyphRecord* record);
    void blitDropShadow(std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, float scale, std::int32_t line,
                        GuiFontGlyphRecord* record);
    void blitBlur(std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, float scale, std::int32_t line,
                  GuiFontGlyphRecord* record);
    void setUseLogicalHeight(bool use) { useLogicalHeight_ = use; }
    void setLogicalHeight(float height) { logicalHeight_ = height; }
    void setVerticalOffset(float offset) { verticalOffset_ = offset; }
    void setLineCount(std::uint32_t count) { lineCount_ = count; }
    // Measure-only requests: the values are kept as they come.
    void setMeasuredSize(std::int32_t width, std::int32_t height, bool halfSize, float extraWidth, float extraHeight);
    Ruby& ruby() { return ruby_; }

    // Finishing: `finish` on the rendering thread, `createTextures` where GL
    // textures may be made.
    void finish(bool halfSize);
    void createTextures();
    void finishAndCreateTextures(bool halfSize);

    // Setup and queries, GUI thread.
    void setScale(float scaleX, float scaleY);
    void setClipRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    bool isReady() const { return ready_; }
    std::uint32_t getLineCount() const { return lineCount_; }
    float getWidth() const;
    float getHeight() const;
    void getSize(float& width, float& height, bool withMargin) const;
    std::int64_t getTextureBytes() const;

    // Reveal, one glyph after another.
    void startReveal();
    void setRevealInterval(float seconds);
    void updateReveal(float dt);
    void finishReveal();
    bool isRevealFinished() const;

    // Drawing, GUI thread. `color` is RGBA; `exact` keeps sub-pixel positions.
    void drawNormal(float x, float y, const float* color, const Matrix4& transform, bool exact);
    void drawOutline(float x, float y, const float* color, const Matrix4& transform, bool exact);
    void drawOutlineMiddle(float x, float y, const float* color, const Matrix4& transform, bool exact);
    void drawOutlineBack(float x, float y, const float* color, const Matrix4& transform, bool exact);
    void drawBlur(float x, float y, const float* color, const Matrix4& transform, bool exact);
    void drawDropShadow(float x, float y, float offsetX, float offsetY, const float* color, const Matrix4& transform,
                        bool exact);
    // `horizontal` is the gradient direction, `exact` the sub-pixel flag.
    void drawNormalGradient(float x, float y, const float* firstColor, const float* secondColor,
                            const Matrix4& transform, bool horizontal, bool exact);
    // The ruby strips, drawn at the ruby scale over their base text.
    void drawRuby(float x, float y, const float* color, const Matrix4& transform, bool exact);
    void drawRubyOutline(float x, float y, const float* color, const Matrix4& transform, bool exact);
    void drawRubyBlur(float x, float y, const float* color, const Matrix4& transform, bool exact);
    void drawRubyDropShadow(float x, float y, float offsetX, float offsetY, const float* color,
                            const Matrix4& transform, bool exact);

    // For the renderer and tests: the layers and the glyph offsets.
    const GuiFontSpriteLayer& layer(Layer which) const { return layers_[which]; }
    const std::vector<GlyphOffset>& glyphOffsets() const { return glyphOffsets_; }
    std::int32_t getRevealCount() const { return revealCount_; }

private:
    struct LineGroup {
        bool hasScaled = false;
        std::vector<GuiFontGlyphRecord> glyphs;
    };

    void blitEffect(Layer which, std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, float scale,
                    std::int32_t line, GuiFontGlyphRecord* record);
    void computeGlyphOffsets();
    void takeRubyTextures();
    void drawLayer(Layer which, float x, float y, float offsetX, float offsetY, const float* color,
                   const Matrix4& transform, bool exact, bool gradient, bool horizontal);

    Ruby ruby_;
    bool lineHasScaled_ = false;
    std::vector<GuiFontGlyphRecord> lineGlyphs_;
    std::vector<LineGroup> lines_;
    std::vector<GlyphOffset> glyphOffsets_;
    // The shift below the last line: an effect record beyond the normal
    // layer's count (an effect without a glyph bitmap) is offset by it.
    float totalGrowth_ = 0.0f;
    std::array<GuiFontSpriteLayer, kLayerCount> layers_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> rubyTexture_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> rubyOutlineTexture_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> rubyDropShadowTexture_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> rubyBlurTexture_;
    float logicalHeight_ = 0.0f;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float revealElapsed_ = 0.0f;
    float revealInterval_ = 0.0f;
    float extraHeight_ = 0.0f;
    float extraWidth_ = 0.0f;
    float verticalOffset_ = 0.0f;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::array<std::int32_t, 4> clipRect_{};
    std::int32_t revealCount_ = 0;
    std::uint32_t lineCount_ = 0;
    std::int32_t rubyOutlinePad_ = 0;
    std::int32_t rubyDropShadowPad_ = 0;
    std::int32_t rubyBlurPad_ = 0;
    bool halfSize_ = false;
    bool useLogicalHeight_ = false;
    bool reportOverflow_ = false;
    bool ready_ = false;
    bool revealRunning_ = false;
    bool revealFinished_ = false;
    bool revealMode_ = false;
    bool hasScaledGlyphs_ = false;
};

} // namespace tvn::gui
