#pragma once
// The meshes of story-text glyphs. A GlyphComponentMesh is one glyph's quad,
// centred on the origin, in clip units of the font's screen size; its
// picture is a rectangle of the glyph atlas page of its pixel size (the text
// layer draws it with that page texture) or a texture of its own. An
// SpCharaComponentMesh is a stretched special character (dashes and bars)
// spanning `repeat` glyph widths, drawn as three slices whose end strips keep
// their natural width.
#include <cstdint>

#include "game/app/krkrz/Renderer/ComponentMesh.h"

namespace mirel::app::krkrz {

class FreeTypeFont;

// A picture rectangle (x, y, w, h) of a texture with storage size
// `storageWidth` x `storageHeight` and scale `scale`.
struct GlyphPicture {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float storageWidth = 1.0f;
    float storageHeight = 1.0f;
    float scale = 1.0f;
};

class GlyphComponentMesh : public ComponentMesh {
public:
    // The font's screen size: the divisors of the quad.
    GlyphComponentMesh(std::int32_t screenWidth, std::int32_t screenHeight);
    ~GlyphComponentMesh() override;

    virtual std::int32_t glyphWidth() const { return glyphw_; }
    virtual std::int32_t glyphHeight() const { return glyphh_; }
    std::int32_t width() const override { return glyphWidth(); }
    std::int32_t height() const override { return glyphHeight(); }

    std::int32_t advanceBase() const { return advbase_; }
    std::uint16_t code() const { return code_; }
    std::int32_t repeat() const { return repeat_; }
    // Set when the glyph has a texture of its own.
    bool isRendered() const { return rendered_; }
    std::int32_t pixelSize() const { return pixelsize_; }
    std::int32_t screenWidth() const { return screenw_; }
    std::int32_t screenHeight() const { return screenh_; }
    // Placement of the picture relative to the pen, in pixels.
    std::int32_t bearingX() const { return bearingx_; }
    std::int32_t bearingY() const { return bearingy_; }
    std::int32_t advance() const { return advance_; }
    float glyphScale() const { return glyphscale_; }
    void setGlyphScale(float scale) { glyphscale_ = scale; }

    // Six vertices (two triangles) over the rectangle, half a picture pixel
    // per screen pixel on each side of the origin.
    void buildPlainQuad(const GlyphPicture& picture);
    // Eighteen vertices: three equal vertical strips of the picture, the end
    // strips at their natural width and the middle stretched across the
    // rest of `width`.
    void buildThreeSliceQuad(const GlyphPicture& picture);

protected:
    std::int32_t glyphw_ = 0;
    std::int32_t glyphh_ = 0;
    std::int32_t repeat_ = 1;

private:
    friend class FreeTypeFont;

    // Replaces the vertex list, refreshing the buffer object or making it.
    void setTriangles(const MeshVertex* vertices, std::size_t count);

    std::int32_t advbase_ = 0;
    std::uint16_t code_ = 0;
    bool rendered_ = false;
    std::int32_t pixelsize_ = 0;
    std::int32_t screenw_ = 0;
    std::int32_t screenh_ = 0;
    std::int32_t bearingx_ = 0;
    std::int32_t bearingy_ = 0;
    std::int32_t advance_ = 0;
    float glyphscale_ = 1.0f;
};

class SpCharaComponentMesh : public GlyphComponentMesh {
public:
    using GlyphComponentMesh::GlyphComponentMesh;
    std::int32_t glyphWidth() const override { return repeat_ * glyphw_; }
};

} // namespace mirel::app::krkrz
