#pragma once
// The debug text's font, shared by the engine's and the game's debug
// strings: a 1-bit bitmap generated once by tools/debug_font/generate.py,
// the character-to-cell map and the 256-entry table of texture corners.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dravel::fw::debug {

inline constexpr int kDebugFontSide = 256;
inline constexpr std::size_t kDebugFontBitmapBytes = kDebugFontSide * kDebugFontSide / 8;
inline constexpr const char* kDebugFontTextureName = "dravel.DebugString";
// Byte 0 draws the solid block the labels' boxes are made of.
inline constexpr unsigned char kDebugFontBlock = 0;

extern const std::uint8_t kDebugFontBitmap[kDebugFontBitmapBytes];

// The texels of a bitmap in upload order (bitmap row 0 first, which becomes
// the texture's bottom row): texel x of row r takes bit 8 - (x % 8) of byte
// 32 r + x / 8, so the first texel of every eight is always clear. Set:
// 0xFFFFFFFF (opaque white), clear: 0.
std::vector<std::uint32_t> buildDebugFontPixels(const std::uint8_t* bitmap);

// The cell a byte draws from, -1 for a byte without one (drawn blank).
int debugFontCell(unsigned char byte);

struct DebugFontUv {
    float u = 0.0f;
    float v = 0.0f;
    bool operator==(const DebugFontUv&) const = default;
};
// Top-left, bottom-left, bottom-right, top-right.
using DebugGlyphCorners = std::array<DebugFontUv, 4>;
using DebugFontTable = std::array<DebugGlyphCorners, 256>;

// Every byte's corners; a byte without a cell keeps all zeros, which samples
// the always clear texel (0, 0).
void buildDebugFontTable(DebugFontTable& table);

} // namespace dravel::fw::debug
