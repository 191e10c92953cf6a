#pragma once
// One character loaded from the faces a FontContext borrowed, rendered as its
// glyph bitmap and its stroked effect outlines.
#include <cstdint>
#include <functional>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "tvn/gui/GuiFontBitmap.h"

namespace tvn::gui {

class FontContext;

class FontGlyph {
public:
    // Receives each bitmap (normalised); true when it used it. The buffer is
    // valid only during the call.
    using Callback = std::function<bool(GuiFontBitmap*)>;

    // Loads `character` from the main face, or from the sub face when the main
    // face has no glyph for it; then emboldens and slants as the style and
    // `italic` ask.
    FontGlyph(FontContext& context, std::uint32_t character, bool italic);
    FontGlyph(const FontGlyph&) = delete;
    FontGlyph& operator=(const FontGlyph&) = delete;

    // The glyph itself.
    bool render(const Callback& callback);
    // The glyph's outside border stroked at `radius` pixels, filled; `name`
    // only labels the failure line. Strokes need the outline, which `render`
    // turns into a bitmap in place: render the effects first.
    bool renderEffect(const char* name, const Callback& callback, float radius);

    bool isLoaded() const { return slot_ != nullptr; }
    // True when the glyph came from the sub face.
    bool isFromSubFace() const { return fromSub_; }
    std::uint32_t getGlyphIndex() const { return glyphIndex_; }
    std::uint32_t getCharacter() const { return character_; }

    // Advance in pixels; the bearings in 26.6 units; the bitmap values are
    // those of the last render.
    float getAdvance() const;
    std::int32_t getBitmapWidth() const;
    std::int32_t getBitmapRows() const;
    std::int32_t getBitmapLeft() const;
    std::int32_t getBitmapTop() const;
    std::int32_t getBearingX() const;
    std::int32_t getBearingY() const;

private:
    std::uint32_t glyphIndex_ = 0;
    FT_GlyphSlot slot_ = nullptr;
    FT_Library library_ = nullptr;
    std::uint32_t character_ = 0;
    bool italic_ = false;
    bool fromSub_ = false;
};

} // namespace tvn::gui
