#pragma once
// Where the glyphs lie in the debug font's texture: what the debug text
// reads to draw a byte, apart from how the texture is made (DebugFont.h).
// The layout is shared with the generator (tools/debug_font/generate.py):
// byte b's cell is column b % 16, row b / 16 of 16-pixel cells; a glyph
// occupies the cell's top-left 8 x 9 pixels.

namespace dravel::fw::debug {

inline constexpr int kDebugFontSide = 256;
inline constexpr int kDebugFontCellSide = 16;
inline constexpr int kDebugFontGlyphWidth = 8;
inline constexpr int kDebugFontGlyphHeight = 9;

} // namespace dravel::fw::debug
