#pragma once
// Gathers one ruby block while its text is drawn: the ruby glyphs go into the
// sprite's ruby strips at the slots measuring reserved for them, the base
// glyphs are recorded, and closing the block hands one RubyEntry to the
// sprite's ruby block.
#include <cstddef>
#include <cstdint>

#include "tvn/gui/FontStyle.h"
#include "GuiFontGlyphRecord.h"
#include "Ruby.h"

namespace tvn::gui {

class FontGlyph;

class TextRubyCollector {
public:
    // `ruby` is the sprite's block, its anchors appended by measuring.
    TextRubyCollector(Ruby& ruby, const FontStyle& style) : ruby_(ruby), style_(style) {}

    // Starts a block; `perGlyph` for one ruby glyph per base glyph.
    void open(bool perGlyph);
    // Draws the next ruby glyph into the strips at its anchor's slot, its
    // effects first; `baseline` is the glyph's face baseline in the strip.
    // A glyph without an anchor (measuring saw none for it) is not drawn.
    void drawRubyGlyph(FontGlyph& glyph, std::int32_t baseline, std::int32_t line);
    // Records a drawn base glyph: its pen x (the block's start x for the
    // first), its running x over the whole text, its line top and record.
    void addBaseGlyph(std::int32_t penX, std::int32_t runningX, std::int32_t lineY, const GuiFontGlyphRecord& record);
    // Appends the block's entry to the ruby block and starts empty again.
    void close();
    bool isOpen() const { return open_; }

private:
    Ruby& ruby_;
    const FontStyle& style_;
    RubyEntry entry_;
    std::size_t nextAnchor_ = 0;
    bool hasStart_ = false;
    bool open_ = false;
};

} // namespace tvn::gui
