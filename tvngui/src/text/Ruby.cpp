/*
 * Builds the pixel strips of one text's ruby, one for the glyphs and up to three for effects, as
 * rows of 16-bit words with alpha in the high byte and luminance in the low one. The measured
 * width and height set the strip sizes: prepare() allocates from them, and the blit methods derive
 * the same stride again to merge glyph coverage and record where each bitmap landed. Measuring
 * therefore has to be finished before prepare(), since a later change of width shifts the stride
 * but not the image.
 */
#include "Ruby.h"

#include <cstddef>

#include "orlet/OlLogger.h"
#include "tvn/gui/GuiFontBitmap.h"

namespace tvn::gui {
namespace {

// Luminance 255, alpha 0.
constexpr std::uint16_t kEmptyRubyWord = 0x00FF;

// The effect margins are kept multiples of 4 so that half of them stays even.
std::int32_t rubyEffectMargin(std::int32_t size, std::int32_t base)
{
    if (size <= 0) {
        return 0;
    }
    // Both bases are even, so the sum is too and adding 2 is enough: size 3 with base 8 gives 14,
    // raised to 16, while size 1 with base 2 gives 4 and stays.
    const std::int32_t margin = 2 * size + base;
    return (margin & 2) != 0 ? margin + 2 : margin;
}

void allocateStrip(std::vector<std::uint16_t>& pixels, std::int64_t width, std::int64_t height)
{
    // An image already there keeps its size and contents, so a repeated prepare() neither clears
    // nor enlarges it.
    if (pixels.empty()) {
        pixels.assign(static_cast<std::size_t>(width * height), kEmptyRubyWord);
    }
}

// A strip the effect sizes did not ask for has no image, and one allocated
// before the measures grew is smaller than they say: rows are checked
// against what is there.
std::int64_t boundedSize(const std::vector<std::uint16_t>& pixels, std::int64_t size)
{
    const auto held = static_cast<std::int64_t>(pixels.size());
    return size < held ? size : held;
}

// One copy into a strip: where row 0 starts, how far a row is from the next
// and how many words the strip holds (0 when it has no image).
struct StripTarget {
    // Signed, because a bitmap placed above or left of the margin can give a negative index, which
    // copyRows tests for.
    std::int64_t start;
    std::int64_t stride;
    std::int64_t size;
};

// Rows that would leave the strip are skipped and logged whatever the
// sprite's overflow setting; the rest of the glyph is still copied.
template <class Combine>
void copyRows(std::vector<std::uint16_t>& pixels, const StripTarget& target, const GuiFontBitmap& bitmap,
              const char* what, Combine combine)
{
    // Only the copy is skipped; the blit methods still fill the quad from the bitmap's measures.
    if (bitmap.buffer == nullptr) {
        return;
    }
    for (std::int32_t row = 0; row < bitmap.rows; ++row) {
        const std::int64_t start = target.start + row * target.stride;
        const std::int64_t end = start + bitmap.width;
        // Tests the row against the whole array, not against its own strip line, so the caller's x
        // has to keep the bitmap within the stride. With size 0, any row that has pixels is
        // rejected.
        if (start < 0 || end > target.size) {
            orlet::OlLogger::warn("%sフォント生成用バッファ計算が不正です。%d/%d %d > %d %d", what, row, bitmap.rows,
                                  static_cast<int>(end), static_cast<int>(target.size), static_cast<int>(start));
            continue;
        }
        // `pitch` is the distance in bytes between bitmap rows and may differ from `width`; the
        // cast widens the product before it can overflow.
        const std::uint8_t* coverage = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::uint16_t* words = pixels.data() + start;
        for (std::int32_t column = 0; column < bitmap.width; ++column) {
            words[column] = combine(words[column], coverage[column]);
        }
    }
}

} // namespace

void Ruby::growHeight(std::int32_t height)
{
    // Characters sit side by side, so the strip needs the tallest height, whereas widths are
    // summed.
    if (height > height_) {
        height_ = height;
    }
}

void Ruby::prepare(std::int32_t outlineSize, std::int32_t dropShadowSize, std::int32_t blurSize)
{
    if (width_ <= 0 || height_ <= 0) {
        return;
    }
    allocateStrip(pixels_, width_ + 2 * kRubyStripMargin, height_ + 2 * kRubyStripMargin);
    // These pads are totals for both sides, unlike kRubyStripMargin, which counts per side. For
    // width 100, height 20 and outline size 3 the pad is 16 and the strip 116 by 36.
    outlinePad_ = rubyEffectMargin(outlineSize, 8);
    dropShadowPad_ = rubyEffectMargin(dropShadowSize, 2);
    blurPad_ = rubyEffectMargin(blurSize, 2);
    if (outlinePad_ > 0) {
        allocateStrip(outlinePixels_, outlinePad_ + width_, outlinePad_ + height_);
    }
    if (dropShadowPad_ > 0) {
        allocateStrip(dropShadowPixels_, dropShadowPad_ + width_, dropShadowPad_ + height_);
    }
    if (blurPad_ > 0) {
        allocateStrip(blurPixels_, blurPad_ + width_, blurPad_ + height_);
    }
}

const std::vector<std::uint16_t>& Ruby::getPixels(RubyStrip strip) const
{
    // The cast only lets both accessors share one switch: pixelsOf changes nothing, and the result
    // is const again on return.
    return const_cast<Ruby*>(this)->pixelsOf(strip);
}

std::vector<std::uint16_t>& Ruby::pixelsOf(RubyStrip strip)
{
    switch (strip) {
    case RubyStrip::Outline:
        return outlinePixels_;
    case RubyStrip::DropShadow:
        return dropShadowPixels_;
    case RubyStrip::Blur:
        return blurPixels_;
    case RubyStrip::Text:
        break;
    }
    return pixels_;
}

void Ruby::blitGlyph(std::int32_t x, std::int32_t y, std::int32_t penX, const GuiFontBitmap& bitmap, RubyQuad* quad,
                     std::int32_t extra)
{
    const std::int64_t stride = std::int64_t{width_} + 2 * kRubyStripMargin;
    const std::int64_t size = boundedSize(pixels_, (std::int64_t{height_} + 2 * kRubyStripMargin) * stride);
    // With width 100 the stride is 108, so a bitmap at (10, 2) starts at 6 * 108 + 14 = 662.
    const StripTarget target{(std::int64_t{y} + kRubyStripMargin) * stride + x + kRubyStripMargin, stride, size};
    copyRows(pixels_, target, bitmap, "ルビ", [](std::uint16_t word, std::uint8_t coverage) {
        // The low byte already holds luminance 255 from the allocation, so coverage 0x80 turns
        // 0x00FF into 0x80FF. OR keeps what an overlapping neighbour has already drawn.
        return static_cast<std::uint16_t>(word | coverage << 8);
    });
    // The reset also clears the advance and the placement offsets, so both have to be set after
    // this call.
    if (quad != nullptr) {
        *quad = RubyQuad{};
        quad->stripX = static_cast<float>(x + kRubyStripMargin);
        quad->stripY = static_cast<float>(y + kRubyStripMargin);
        quad->width = static_cast<float>(bitmap.width);
        quad->height = static_cast<float>(bitmap.rows);
        quad->penX = static_cast<float>(penX);
        quad->extra = extra;
    }
}

void Ruby::blitOutline(std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, RubyQuad* quad, std::int32_t extra)
{
    blitEffect(RubyStrip::Outline, x, y, bitmap, quad, extra);
}

void Ruby::blitDropShadow(std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, RubyQuad* quad,
                          std::int32_t extra)
{
    blitEffect(RubyStrip::DropShadow, x, y, bitmap, quad, extra);
}

void Ruby::blitBlur(std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, RubyQuad* quad, std::int32_t extra)
{
    blitEffect(RubyStrip::Blur, x, y, bitmap, quad, extra);
}

void Ruby::blitEffect(RubyStrip strip, std::int32_t x, std::int32_t y, const GuiFontBitmap& bitmap, RubyQuad* quad,
                      std::int32_t extra)
{
    // Blur is the default; the other two effects replace its margin and log name.
    std::int32_t margin = blurPad_;
    const char* what = "ぼかし";
    if (strip == RubyStrip::Outline) {
        margin = outlinePad_;
        what = "アウトライン";
    } else if (strip == RubyStrip::DropShadow) {
        margin = dropShadowPad_;
        what = "ドロップシャドウ";
    }
    std::vector<std::uint16_t>& pixels = pixelsOf(strip);
    const std::int64_t stride = std::int64_t{margin} + width_;
    // For a strip that was never allocated this is 0: no pixels are copied, yet the quad is still
    // filled.
    const std::int64_t size = boundedSize(pixels, (std::int64_t{margin} + height_) * stride);
    // Exact, because the margin is a multiple of 4; the glyph gets the same room on both sides.
    const std::int32_t half = margin / 2;
    const StripTarget target{std::int64_t{x} + half + (std::int64_t{y} + half) * stride, stride, size};
    copyRows(pixels, target, bitmap, what, [](std::uint16_t word, std::uint8_t coverage) {
        // Covered pixels are forced to luminance 255, and uncovered ones keep their word, so a
        // bitmap's blank border does not alter a neighbour.
        return coverage != 0 ? static_cast<std::uint16_t>(word | coverage << 8 | 0xFF) : word;
    });
    // penX stays 0 here: placement computes offsets from the main quad and writes them to the
    // effect quad of the same index, so the lists have to run in the same order.
    if (quad != nullptr) {
        *quad = RubyQuad{};
        quad->stripX = static_cast<float>(x + half);
        quad->stripY = static_cast<float>(y + half);
        quad->width = static_cast<float>(bitmap.width);
        quad->height = static_cast<float>(bitmap.rows);
        quad->extra = extra;
    }
}

} // namespace tvn::gui
