// Building, finishing and sizing a glyph sprite. Drawing and the reveal are
// in GuiFontSprite_draw.cpp.
#include "GuiFontSprite.h"

#include <algorithm>
#include <utility>

#include "tvn/gui/GuiFontBitmap.h"

namespace tvn::gui {

namespace {

constexpr const char* kGlyphOverflow = "フォント生成用バッファ計算が不正です。%d/%d %d > %d %d";
constexpr const char* kEffectOverflow = "影/アウトラインフォント生成用バッファ計算が不正です。%d/%d %d > %d %d";

// The creator asks for effect rows of 2 × size + 8; the ruby strips are sized
// from the same effect sizes.
std::int32_t effectSizeOf(const GuiFontSprite::Margins& margins)
{
    // Turns the row count back into the size: 28 rows give (28 - 8) / 2 = 10. Fewer than 8 rows
    // would go negative and are held at 0.
    return margins.rows > 0 ? std::max(0, (margins.rows - 8) / 2) : 0;
}

} // namespace

GuiFontSprite::GuiFontSprite() = default;

GuiFontSprite::~GuiFontSprite() = default;

// Sets up all layers afresh for a new image, so it has to come before the blits, which place
// glyphs by these margins. wideNormal reaches the normal layer alone.
void GuiFontSprite::prepare(std::int32_t width, std::int32_t height, bool wideNormal, bool reportOverflow,
                            const std::array<Margins, kLayerCount>& margins)
{
    width_ = width;
    // Even, so that halving keeps whole rows.
    height_ = height % 2 != 0 ? height + 1 : height;
    reportOverflow_ = reportOverflow;
    for (int i = 0; i < kLayerCount; ++i) {
        GuiFontSpriteLayer& layer = layers_[i];
        layer.reset();
        layer.setMargins(margins[i].left, margins[i].right, margins[i].rows);
        layer.allocate(width_, height_, i == kNormal && wideNormal);
    }
    ruby_.prepare(effectSizeOf(margins[kOutline]), effectSizeOf(margins[kDropShadow]), effectSizeOf(margins[kBlur]));
}

void GuiFontSprite::blitNormal(std::int32_t penX, std::int32_t bearingX, std::int32_t y, const GuiFontBitmap& bitmap,
                               std::uint32_t rgb, float scale, std::int32_t line, GuiFontGlyphRecord* record)
{
    GuiFontSpriteLayer& layer = layers_[kNormal];
    // The margins shift the glyph into the image: pen 10, bearing 2 and a left margin of 4 give
    // 16. Downwards half of padHeight is added, so y 5 with 8 rows gives 9.
    const std::int32_t left = penX + bearingX + layer.padLeft();
    const std::int32_t top = y + layer.padHeight() / 2;
    const GuiFontGlyphRecord placed{float(left), float(top), float(bitmap.width), float(bitmap.rows), 0.0f,
                                    scale,       line};
    // The order of these records matters: computeGlyphOffsets starts a new line whenever the line
    // number changes, so glyphs must be blitted line by line.
    layer.addRecord(placed);
    if (record != nullptr) {
        *record = placed;
    }
    if (scale != 1.0f) {
        hasScaledGlyphs_ = true;
    }
    layer.blit(left, top, width_, height_, bitmap, true, rgb, reportOverflow_, kGlyphOverflow);
}

// Shared by all effect layers. x is used as given, with no separate bearing as in blitNormal, and
// no colour is passed on. The records stay with the effect layer and play no part in
// computeGlyphOffsets.
void GuiFontSprite::blitEffect(Layer which, std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, float scale,
                               std::int32_t line, GuiFontGlyphRecord* record)
{
    GuiFontSpriteLayer& layer = layers_[which];
    const std::int32_t left = x + layer.padLeft();
    const std::int32_t top = y + layer.padHeight() / 2;
    const GuiFontGlyphRecord placed{float(left), float(top), float(bitmap.width), float(bitmap.rows), 0.0f,
                                    scale,       line};
    layer.addRecord(placed);
    if (record != nullptr) {
        *record = placed;
    }
    layer.blit(left, top, width_, height_, bitmap, false, 0u, reportOverflow_, kEffectOverflow);
}

void GuiFontSprite::blitOutline(std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, float scale,
                                std::int32_t line, GuiFontGlyphRecord* record)
{
    blitEffect(kOutline, x, y, bitmap, scale, line, record);
}

void GuiFontSprite::blitOutlineMiddle(std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, float scale,
                                      std::int32_t line, GuiFontGlyphRecord* record)
{
    blitEffect(kOutlineMiddle, x, y, bitmap, scale, line, record);
}

void GuiFontSprite::blitOutlineBack(std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, float scale,
                                    std::int32_t line, GuiFontGlyphRecord* record)
{
    blitEffect(kOutlineBack, x, y, bitmap, scale, line, record);
}

void GuiFontSprite::blitDropShadow(std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, float scale,
                                   std::int32_t line, GuiFontGlyphRecord* record)
{
    blitEffect(kDropShadow, x, y, bitmap, scale, line, record);
}

void GuiFontSprite::blitBlur(std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, float scale,
                             std::int32_t line, GuiFontGlyphRecord* record)
{
    blitEffect(kBlur, x, y, bitmap, scale, line, record);
}

// Records a size without allocating or drawing anything. The values are stored as given and not
// halved as in finish, yet getSize doubles them when halfSize is set.
void GuiFontSprite::setMeasuredSize(std::int32_t width, std::int32_t height, bool halfSize, float extraWidth,
                                    float extraHeight)
{
    width_ = width;
    height_ = height;
    halfSize_ = halfSize;
    extraWidth_ = extraWidth;
    extraHeight_ = extraHeight;
}

void GuiFontSprite::finish(bool halfSize)
{
    halfSize_ = halfSize;
    // With an empty side the layers are left alone, but the glyph offsets are still computed.
    if (width_ != 0 && height_ != 0) {
        const std::int32_t width = width_;
        const std::int32_t height = height_;
        if (halfSize) {
            width_ = width / 2;
            height_ = height / 2;
        }
        // The layers get the full size together with the flag, while width_ and height_ already
        // hold the halved one. prepare made the height even, so no row is lost; a width of 101
        // becomes 50.
        layers_[kNormal].finish(width, height, halfSize, false);
        for (int i = kOutline; i < kLayerCount; ++i) {
            // An effect layer with no margin rows is not in use and is skipped.
            if (layers_[i].padHeight() > 0) {
                layers_[i].finish(width, height, halfSize, i == kBlur);
            }
        }
    }
    computeGlyphOffsets();
}

// Has to follow finish, because the textures are made with the width and height that finish may
// have halved. The images are freed once all layers have had their turn, so nothing can be blitted
// afterwards without a new prepare.
void GuiFontSprite::createTextures()
{
    for (GuiFontSpriteLayer& layer : layers_) {
        layer.createTexture(width_, height_);
    }
    for (GuiFontSpriteLayer& layer : layers_) {
        layer.freeImage();
    }
    ready_ = true;
    ruby_.createTextures();
    takeRubyTextures();
}

void GuiFontSprite::finishAndCreateTextures(bool halfSize)
{
    finish(halfSize);
    createTextures();
}

// A strip that the ruby part does not have leaves the member as it was. Each pad is copied
// together with its texture, so the two belong to the same strip.
void GuiFontSprite::takeRubyTextures()
{
    if (orlet::dw::OlTexture* texture = ruby_.getTexture()) {
        rubyTexture_.reset(texture);
    }
    if (orlet::dw::OlTexture* texture = ruby_.getOutlineTexture()) {
        rubyOutlineTexture_.reset(texture);
        rubyOutlinePad_ = ruby_.getOutlinePad();
    }
    if (orlet::dw::OlTexture* texture = ruby_.getDropShadowTexture()) {
        rubyDropShadowTexture_.reset(texture);
        rubyDropShadowPad_ = ruby_.getDropShadowPad();
    }
    if (orlet::dw::OlTexture* texture = ruby_.getBlurTexture()) {
        rubyBlurTexture_.reset(texture);
        rubyBlurPad_ = ruby_.getBlurPad();
    }
}

// A scaled glyph grows up from its baseline and to the right: the rest of its
// line moves right and the following lines move down.
void GuiFontSprite::computeGlyphOffsets()
{
    lines_.clear();
    lineGlyphs_.clear();
    lineHasScaled_ = false;
    std::int32_t line = 0;
    for (const GuiFontGlyphRecord& glyph : layers_[kNormal].glyphs()) {
        if (glyph.line != line) {
            lines_.push_back({lineHasScaled_, std::move(lineGlyphs_)});
            lineGlyphs_.clear();
            lineHasScaled_ = false;
            line = glyph.line;
        }
        lineGlyphs_.push_back(glyph);
        lineHasScaled_ = lineHasScaled_ || glyph.scale != 1.0f;
    }
    // No change of line follows the last glyph, so the last group is closed here.
    if (!lineGlyphs_.empty()) {
        lines_.push_back({lineHasScaled_, std::move(lineGlyphs_)});
        lineGlyphs_.clear();
    }

    // The second pass writes one offset for each glyph, in the order of the normal layer's
    // records, so both can be read by the same index.
    glyphOffsets_.clear();
    float shiftDown = 0.0f;
    for (const LineGroup& group : lines_) {
        float shiftRight = 0.0f;
        float growth = 0.0f;
        for (const GuiFontGlyphRecord& glyph : group.glyphs) {
            if (!group.hasScaled) {
                glyphOffsets_.push_back({0.0f, shiftDown});
                continue;
            }
            if (glyph.scale != 1.0f) {
                // A glyph 20 wide and 30 high at scale 1.5 grows by 15 rows: it is moved up by 15,
                // the rest of its line right by 10, and the following lines down by 15.
                const float grownBy = glyph.height * glyph.scale - glyph.height;
                glyphOffsets_.push_back({shiftRight, shiftDown - grownBy});
                shiftRight += glyph.width * glyph.scale - glyph.width;
                // The tallest growth in the line counts, not the sum. It starts at 0, so a glyph
                // scaled below 1 does not pull the following lines up.
                growth = std::max(growth, grownBy);
            } else {
                glyphOffsets_.push_back({shiftRight, shiftDown});
            }
        }
        shiftDown += growth;
    }
    totalGrowth_ = shiftDown;
}

void GuiFontSprite::setScale(float scaleX, float scaleY)
{
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

void GuiFontSprite::setClipRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    clipRect_ = {left, top, right, bottom};
}

// Read from the finished texture, less its margins: 108 pixels with 4 on each side give 100. Until
// there is a texture the result is 0; getSize does not depend on one.
float GuiFontSprite::getWidth() const
{
    const GuiFontSpriteLayer& normal = layers_[kNormal];
    if (normal.texture() == nullptr) {
        return 0.0f;
    }
    return float(normal.texture()->getWidth() - normal.padLeft() - normal.padRight());
}

float GuiFontSprite::getHeight() const
{
    // The logical height takes precedence only when it is switched on and positive; otherwise the
    // texture decides.
    if (useLogicalHeight_ && logicalHeight_ > 0.0f) {
        return logicalHeight_;
    }
    const GuiFontSpriteLayer& normal = layers_[kNormal];
    if (normal.texture() == nullptr) {
        return 0.0f;
    }
    return float(normal.texture()->getHeight() - normal.padHeight());
}

// Gives the size in full pixels: width_ 50 with an extra 3 at half size becomes 106. The margin is
// added after the doubling, so it is 4 in either case.
void GuiFontSprite::getSize(float& width, float& height, bool withMargin) const
{
    width = float(width_) + extraWidth_;
    height = float(height_) + extraHeight_;
    if (halfSize_) {
        width *= 2.0f;
        height *= 2.0f;
    }
    if (withMargin) {
        width += 4.0f;
        height += 4.0f;
    }
}

std::int64_t GuiFontSprite::getTextureBytes() const
{
    std::int64_t bytes = 0;
    for (const GuiFontSpriteLayer& layer : layers_) {
        if (const orlet::dw::OlTexture* texture = layer.texture()) {
            // Widened before the multiplication so that the product is formed in 64 bits. Layers
            // without a texture add nothing, and the ruby textures are not counted.
            bytes += std::int64_t(texture->getWidth()) * texture->getHeight() * textureBytesPerPixel(layer.format());
        }
    }
    return bytes;
}

} // namespace tvn::gui
