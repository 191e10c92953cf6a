#pragma once
// Walks a measured text line by line and draws each glyph with its effects
// into the sprite's layers, following the control codes: colour, scale,
// spacing, italic and ruby blocks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "TextImageLayout.h"

#include "TextRubyCollector.h"

namespace tvn::gui {

class FontContext;
class FontGlyph;

class TextGlyphDrawer {
public:
    static constexpr std::uint32_t kWhite = 0xFFFFFF;

    // The sprite is `request.sprite`, already prepared.
    TextGlyphDrawer(FontContext& context, const FontRequest& request, const FontMeasures& measures);

    // Draws the units [pos, pos + line.units) of `text`; `pos` ends past the
    // last unit read (a code's digits may run beyond the line).
    void drawLine(std::u16string_view text, std::size_t& pos, const TextLine& line, std::int32_t lineIndex);

private:
    enum class RubyPart { None, Text, Base };

    // True when the unit at `pos` was a code; `pos` is moved past it.
    bool readCode(std::u16string_view text, std::size_t& pos);
    void drawGlyph(FontGlyph& glyph, const TextLine& line, std::int32_t lineIndex);
    // The baseline of the face the glyph came from.
    std::int32_t baselineOf(const FontGlyph& glyph) const;
    std::int32_t advanceOf(const FontGlyph& glyph) const;

    FontContext& context_;
    const FontRequest& request_;
    const FontMeasures& measures_;
    GuiFontSprite& sprite_;
    TextRubyCollector ruby_;
    std::uint32_t colour_ = kWhite;
    // The colour of the text's first colour code, which code 3 restores.
    std::optional<std::uint32_t> firstColour_;
    float scale_ = 1.0f;
    float spacing_ = 0.0f;
    bool italic_ = false;
    RubyPart rubyPart_ = RubyPart::None;
    std::int32_t penX_ = 0;
    // The advances drawn so far in the whole text; not reset at line starts.
    std::int32_t runningX_ = 0;
};

// The colour of a colour code's six digits RRGGBB as R + 256 G + 65536 B; a
// character that is not a hexadecimal digit counts as F, and so does a digit
// the text ends before.
std::uint32_t parseColourDigits(std::u16string_view digits);

} // namespace tvn::gui
