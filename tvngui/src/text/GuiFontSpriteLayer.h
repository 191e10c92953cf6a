#pragma once
// One layer image of a glyph sprite (the glyphs themselves or one of their
// effects) and, once uploaded, its texture. Glyph bitmaps are ORed into a
// preallocated image so overlapping glyphs merge their coverage.
#include <cstdint>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlTexture.h"
#include "GuiFontGlyphRecord.h"

namespace tvn::gui {

struct GuiFontBitmap;

class GuiFontSpriteLayer {
public:
    // Texture format indexes of the draw layer; kNoImage marks an unused layer.
    static constexpr std::uint32_t kFormatRgba = 0;
    static constexpr std::uint32_t kFormatLuminanceAlpha = 5;
    static constexpr std::uint32_t kNoImage = 8;

    GuiFontSpriteLayer() = default;
    GuiFontSpriteLayer(const GuiFontSpriteLayer&) = delete;
    GuiFontSpriteLayer& operator=(const GuiFontSpriteLayer&) = delete;
    virtual ~GuiFontSpriteLayer();

    // Forgets the image, the records and the margins.
    void reset();
    // Margins from a triple {left, right, rows}: a negative left and a
    // positive right set the side margins; rows (plus 2 when its bit 1 is
    // set) the rows above and below together. Rows of 0 or less leave all 0.
    void setMargins(std::int32_t left, std::int32_t right, std::int32_t rows);
    // An image for a text of width × height pixels, unless padHeight is 0.
    void allocate(std::int32_t width, std::int32_t height, bool wide);

    // ORs bitmap rows into the image from pixel (x, y), image pixels. A row
    // that would leave the image is skipped, and logged with `report` under
    // `overflowMessage` (a format taking row, rows, end, size and start).
    // `glyphColor` set: the normal glyph form (wide: rgb | coverage << 24;
    // else the coverage curve); otherwise the effect form (raw coverage).
    void blit(std::int32_t x, std::int32_t y, std::int32_t textWidth, std::int32_t textHeight,
              const GuiFontBitmap& bitmap, bool glyphColor, std::uint32_t rgb, bool report,
              const char* overflowMessage);
    void addRecord(const GuiFontGlyphRecord& record) { glyphs_.push_back(record); }

    // Halves the text area (margins kept), blurs a luminance-alpha image when
    // asked, and sets the texture format.
    void finish(std::int32_t width, std::int32_t height, bool halfSize, bool blur);
    // Uploads the image as this layer's texture when it has a format.
    void createTexture(std::int32_t width, std::int32_t height);
    void freeImage();

    const std::vector<GuiFontGlyphRecord>& glyphs() const { return glyphs_; }
    orlet::dw::OlTexture* texture() const { return texture_.get(); }
    const std::vector<std::uint32_t>& pixels32() const { return pixels32_; }
    const std::vector<std::uint16_t>& pixels16() const { return pixels16_; }
    std::uint32_t format() const { return format_; }
    std::int32_t padLeft() const { return padLeft_; }
    std::int32_t padRight() const { return padRight_; }
    std::int32_t padHeight() const { return padHeight_; }
    bool isWide() const { return wide_; }

private:
    std::vector<GuiFontGlyphRecord> glyphs_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture_;
    std::vector<std::uint32_t> pixels32_;
    // Little-endian words: alpha (coverage) in the high byte, luminance low.
    std::vector<std::uint16_t> pixels16_;
    std::uint32_t format_ = kNoImage;
    std::int32_t padLeft_ = 0;
    std::int32_t padRight_ = 0;
    std::int32_t padHeight_ = 0;
    bool wide_ = false;
};

// Texture bytes a pixel of a format index; 0 above 7.
std::int32_t textureBytesPerPixel(std::uint32_t format);

} // namespace tvn::gui
