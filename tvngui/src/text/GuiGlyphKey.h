#pragma once
// The style key of a pre-rendered glyph file and the lookup in its glyph
// table. A pre-rendered glyph file is little-endian: bytes 12 to 23 hold the
// style it was made for, the uint32 at byte 8 the entry count, and 48-byte
// entries sorted by character code start at byte 24.
#include <array>
#include <cstdint>
#include <span>

namespace tvn::gui {

// Byte 0 the pixel size, 1 a second size byte, 2 bold, 3 italic, 4 the flag
// that makes the hash cover all 16 bytes, 5 and 6 two nibbles of style, the
// uint16 at 8 and the int32 at 12 further style values; the rest zero.
struct GuiGlyphKey {
    std::array<std::uint8_t, 16> bytes{};
};

struct PreRenderedGlyph {
    // The 48-byte entry: uint32 code at +0, uint32 data offset at +44.
    const std::uint8_t* entry = nullptr;
    // Null when the entry has no data.
    const std::uint8_t* data = nullptr;
};

inline constexpr std::size_t kGlyphKeyFileEnd = 24;
inline constexpr std::size_t kPreRenderedEntrySize = 48;

// The key of the style header; a file shorter than the header gives the
// zeroed key.
GuiGlyphKey makeGlyphKey(std::span<const std::uint8_t> file);
void clearGlyphKey(GuiGlyphKey& key);
// CRC-32 (reflected 0xEDB88320, initial 0xFFFFFFFF) without the final
// inversion, over 16 bytes when key byte 4 is set, else over the first 4;
// 0 for null.
std::uint32_t hashGlyphKey(const GuiGlyphKey* key);
// The entry of `code`, found by binary search. Not found (both null) when no
// entry has the code, or when the entry array or the entry's data offset lies
// outside `table`: nothing outside it is ever read.
PreRenderedGlyph findPreRenderedGlyph(std::span<const std::uint8_t> table, std::uint32_t code);

} // namespace tvn::gui
