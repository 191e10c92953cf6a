/*
 * Builds one layer's pixels in memory and turns them into a texture. Margins must be set before
 * the image is allocated, because its size includes them; glyph bitmaps are then ORed in, and
 * finishing shrinks or blurs the result and sets the format that texture creation checks. A layer
 * holds its pixels in either the 32-bit or the 16-bit vector, as the wide flag says, and an empty
 * vector means there is no image to work on. The text size is not stored, so callers pass it to
 * each step again.
 */
#include "GuiFontSpriteLayer.h"

#include <array>
#include <cstddef>
#include <utility>

#include "orlet/OlDwApi.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiFontBitmap.h"
#include "tvn/gui/GuiImageUtil.h"

#include "GuiBoxBlur.h"

namespace tvn::gui {

namespace {

// Layer textures are made inside a GL debug group of this name.
constexpr const char* kCreateTextureLabel = "tvngui.GuiFontSprite.createtex";

} // namespace

GuiFontSpriteLayer::~GuiFontSpriteLayer() = default;

void GuiFontSpriteLayer::reset()
{
    // An empty vector is what lets the next allocate make a fresh image, since it fills only empty
    // ones.
    freeImage();
    glyphs_.clear();
    // Cleared here because setMargins leaves a side as it was when its argument has the other sign
    // or is 0.
    padLeft_ = 0;
    padRight_ = 0;
    padHeight_ = 0;
    wide_ = false;
}

void GuiFontSpriteLayer::setMargins(std::int32_t left, std::int32_t right, std::int32_t rows)
{
    // Without rows the side margins are dropped too: {-3, 3, 0} on a reset layer leaves it without
    // margins, and allocate then makes no image.
    if (rows <= 0) {
        return;
    }
    if (left < 0) {
        padLeft_ = -left;
    }
    if (right > 0) {
        padRight_ = right;
    }
    // Keeps the rows margin a multiple of 4, so half of it stays even.
    padHeight_ = (rows & 2) != 0 ? rows + 2 : rows;
}

void GuiFontSpriteLayer::allocate(std::int32_t width, std::int32_t height, bool wide)
{
    glyphs_.clear();
    wide_ = wide;
    if (padHeight_ <= 0) {
        return;
    }
    // A 100 × 20 text with side margins 3 and 3 and a rows margin of 8 needs 28 * 106 = 2968
    // pixels.
    const std::size_t count = std::size_t(height + padHeight_) * std::size_t(width + padRight_ + padLeft_);
    if (wide_ && pixels32_.empty()) {
        pixels32_.assign(count, 0u);
    } else if (!wide_ && pixels16_.empty()) {
        // Full luminance with zero alpha, so blits only have to OR coverage into the high byte.
        pixels16_.assign(count, std::uint16_t(0x00FF));
    }
}

void GuiFontSpriteLayer::blit(std::int32_t x, std::int32_t y, std::int32_t textWidth, std::int32_t textHeight,
                              const GuiFontBitmap& bitmap, bool glyphColor, std::uint32_t rgb, bool report,
                              const char* overflowMessage)
{
    // An effect blit on a wide layer looks for the 16-bit image, finds it empty and returns.
    const bool useWide = wide_ && glyphColor;
    if ((useWide ? pixels32_.empty() : pixels16_.empty()) || bitmap.buffer == nullptr) {
        return;
    }
    const std::int64_t stride = std::int64_t(padLeft_) + padRight_ + textWidth;
    const std::int64_t size = (std::int64_t(textHeight) + padHeight_) * stride;
    const std::array<std::uint8_t, 256>& curve = coverageCurve();
    for (std::int32_t r = 0; r < bitmap.rows; ++r) {
        // Index of the row's first pixel, with x and y counted from the image corner, margins
        // included: at stride 106, x 3 and y 4 start at 427. The 64-bit sums keep large positions
        // from wrapping before the bounds check.
        const std::int64_t start = std::int64_t(x) + (std::int64_t(y) + r) * stride;
        const std::int64_t end = start + bitmap.width;
        // Only the image's bounds count: a row past the right margin runs on
        // into the next image row.
        if (start < 0 || end > size) {
            if (report) {
                orlet::OlLogger::warn(overflowMessage, r, bitmap.rows, int(end), int(size), int(start));
            }
            continue;
        }
        const std::uint8_t* coverage = bitmap.buffer + std::ptrdiff_t(r) * bitmap.pitch;
        for (std::int32_t i = 0; i < bitmap.width; ++i) {
            const std::uint8_t c = coverage[i];
            const std::size_t at = std::size_t(start + i);
            if (useWide) {
                // OR is not a sum: coverages 0x80 and 0x40 merge to 0xC0, but 0x80 twice stays
                // 0x80.
                pixels32_[at] |= rgb | std::uint32_t(c) << 24;
            } else if (glyphColor) {
                pixels16_[at] |= std::uint16_t(curve[c] << 8 | 0xFF);
            } else if (c != 0) {
                pixels16_[at] |= std::uint16_t(c << 8 | 0xFF);
            }
        }
    }
}

void GuiFontSpriteLayer::finish(std::int32_t width, std::int32_t height, bool halfSize, bool blur)
{
    const bool hasImage = wide_ ? !pixels32_.empty() : !pixels16_.empty();
    if (!hasImage) {
        return;
    }
    const std::int32_t sides = padLeft_ + padRight_;
    std::int32_t textWidth = width;
    std::int32_t textHeight = height;
    if (halfSize) {
        textWidth = width / 2;
        textHeight = height / 2;
        const std::size_t count = std::size_t(sides + textWidth) * std::size_t(textHeight + padHeight_);
        if (wide_) {
            std::vector<std::uint32_t> half(count);
            // The whole image is resampled, margins included: with 6 margin columns, a text width
            // of 100 takes 106 columns down to 56.
            GuiImageUtil::resample(pixels32_.data(), sides + width, height + padHeight_, half.data(), sides + textWidth,
                                   textHeight + padHeight_, 4);
            pixels32_ = std::move(half);
        } else {
            std::vector<std::uint16_t> half(count);
            GuiImageUtil::resample(pixels16_.data(), sides + width, height + padHeight_, half.data(), sides + textWidth,
                                   textHeight + padHeight_, 2);
            pixels16_ = std::move(half);
        }
    }
    // Runs after the halving, so the blur works on pixels of the final size.
    if (blur && !wide_) {
        for (int pass = 0; pass < 2; ++pass) {
            pixels16_ = boxBlurLuminanceAlpha(pixels16_, sides + textWidth, textHeight + padHeight_);
        }
    }
    format_ = wide_ ? kFormatRgba : kFormatLuminanceAlpha;
}

// The width and height must be those of the finished image, so already halved if finish halved it;
// otherwise more pixels would be described than the vector holds.
void GuiFontSpriteLayer::createTexture(std::int32_t width, std::int32_t height)
{
    if (format_ == kNoImage) {
        return;
    }
    const void* pixels = wide_ ? static_cast<const void*>(pixels32_.data()) : pixels16_.data();
    orlet::dw::OlDwApi::pushDebugGroup(kCreateTextureLabel);
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> made;
    orlet::dw::OlTexture::create(made, int(format_), padLeft_ + padRight_ + width, height + padHeight_, pixels,
                                 orlet::dw::kFilterLinear, orlet::dw::kWrapClamp);
    orlet::dw::OlDwApi::popDebugGroup();
    texture_.moveAssign(made);
}

// Swapping with a temporary gives the memory back, where clear() would keep the capacity.
void GuiFontSpriteLayer::freeImage()
{
    std::vector<std::uint32_t>().swap(pixels32_);
    std::vector<std::uint16_t>().swap(pixels16_);
}

// kNoImage is 8, just past the table, so an unused layer counts as 0 bytes.
std::int32_t textureBytesPerPixel(std::uint32_t format)
{
    static constexpr std::array<std::int32_t, 8> kBytes = {4, 2, 2, 3, 2, 2, 2, 2};
    return format < kBytes.size() ? kBytes[format] : 0;
}

} // namespace tvn::gui
