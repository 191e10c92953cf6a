// The GL side of the ruby: uploading the strips and drawing their quads.
#include <utility>

#include "GuiBoxBlur.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwDrawEnv.h"
#include "../draw/GuiDraw.h"
#include "Ruby.h"

namespace tvn::gui {
namespace {

using orlet::dw::OlRefPtr;
using orlet::dw::OlTexture;

// The strips are uploaded inside a GL debug group of this name.
constexpr const char* kRubyCreateTextureLabel = "tvngui.Ruby.createtex";

// Uploads a strip as a luminance-alpha texture and frees its image; the
// previous texture is replaced (null when the upload failed).
void uploadStrip(OlRefPtr<OlTexture>& texture, std::vector<std::uint16_t>& pixels, std::int32_t width,
                 std::int32_t height)
{
    // A second call finds the pixels already freed and returns here, so the texture from the first
    // upload stays in place.
    if (pixels.empty()) {
        return;
    }
    const orlet::dw::ScopedGlDebugGroup group(kRubyCreateTextureLabel);
    OlRefPtr<OlTexture> created;
    OlTexture::create(created, orlet::dw::kTextureLuminanceAlpha88, width, height, pixels.data(),
                      orlet::dw::kFilterLinear, orlet::dw::kWrapClamp);
    texture = std::move(created);
    // Swapping with an empty temporary gives the memory back, while clear() would keep the
    // capacity.
    std::vector<std::uint16_t>().swap(pixels);
}

const std::vector<RubyQuad>& quadsOf(const RubyEntry& entry, RubyStrip strip)
{
    switch (strip) {
    case RubyStrip::Outline:
        return entry.outlineQuads_;
    case RubyStrip::DropShadow:
        return entry.dropShadowQuads_;
    case RubyStrip::Blur:
        return entry.blurQuads_;
    case RubyStrip::Text:
        break;
    }
    return entry.quads_;
}

} // namespace

// The sizes given here must match the pixel buffers. The text strip has its margin on both sides,
// while an effect's pad is added once and covers both: width 40 with pad 6 makes a strip 46 wide.
void Ruby::createTextures()
{
    if (width_ < 1 || height_ < 1) {
        return;
    }
    uploadStrip(texture_, pixels_, width_ + 2 * kRubyStripMargin, height_ + 2 * kRubyStripMargin);
    if (outlinePad_ > 0) {
        uploadStrip(outlineTexture_, outlinePixels_, outlinePad_ + width_, outlinePad_ + height_);
    }
    if (dropShadowPad_ > 0) {
        uploadStrip(dropShadowTexture_, dropShadowPixels_, dropShadowPad_ + width_, dropShadowPad_ + height_);
    }
    if (blurPad_ > 0) {
        // The blur works on the pixels in memory, so it must run before the upload, which frees
        // them.
        blurStrip();
        uploadStrip(blurTexture_, blurPixels_, blurPad_ + width_, blurPad_ + height_);
    }
    placeRuns();
}

// Each pass takes the output of the one before, which gives a softer falloff than a single box.
// Width and height must be those used for the upload.
void Ruby::blurStrip()
{
    if (blurPad_ <= 0 || blurPixels_.empty()) {
        return;
    }
    for (int pass = 0; pass < 2; ++pass) {
        blurPixels_ = boxBlurLuminanceAlpha(blurPixels_, blurPad_ + width_, blurPad_ + height_);
    }
}

// Margin, offsets and quad positions are in strip pixels and are scaled to the screen; the image
// rectangle stays unscaled. With unitX 0.5, x 100, margin 4, no offset, quad.offsetX 10, stripX 20
// and width 8, the screen runs from 100 - 2 + 15 = 113 to 117 and the image from 20 to 28.
RubyQuadRects rubyQuadRects(const RubyQuad& quad, float x, float y, float margin, float offsetX, float offsetY,
                            float scaleX, float scaleY)
{
    const float unitX = scaleX * kRubyScale;
    const float unitY = scaleY * kRubyScale;
    RubyQuadRects rects;
    rects.screen.x0 = x - margin * unitX + offsetX * unitX + (quad.offsetX + quad.stripX) * unitX;
    rects.screen.y0 = y - margin * unitY + offsetY * unitY + (quad.offsetY + quad.stripY) * unitY;
    rects.screen.x1 = rects.screen.x0 + quad.width * unitX;
    rects.screen.y1 = rects.screen.y0 + quad.height * unitY;
    rects.image = {quad.stripX, quad.stripY, quad.stripX + quad.width, quad.stripY + quad.height};
    return rects;
}

void Ruby::drawStrip(RubyStrip strip, OlTexture* texture, float margin, float x, float y, float offsetX, float offsetY,
                     const float color[4], float scaleX, float scaleY, const Matrix4& matrix, const GuiScissor& clip,
                     bool exact) const
{
    // The texture is null when the strip was not uploaded or its upload failed; the other strips
    // can still be drawn.
    if (texture == nullptr) {
        return;
    }
    // One colour serves the whole strip, so it is set once before the quads.
    if (orlet::dw::OlDrawEnv* env = orlet::dw::OlDwApi::getDrawEnv()) {
        for (int channel = 0; channel < 4; ++channel) {
            env->color[channel] = color[channel];
        }
    }
    for (const RubyEntry& entry : entries_) {
        for (const RubyQuad& quad : quadsOf(entry, strip)) {
            const RubyQuadRects rects = rubyQuadRects(quad, x, y, margin, offsetX, offsetY, scaleX, scaleY);
            GuiDraw::drawTexturePixels(texture, rects.image, rects.screen, matrix, clip, exact);
        }
    }
}

} // namespace tvn::gui
