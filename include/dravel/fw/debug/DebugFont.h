#pragma once
// The font of the on-screen debug text: a 1-bit bitmap, generated once by
// tools/debug_font/generate.py, made into the 256 x 256 texture
// "dravel.DebugString" at start-up.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dravel/fw/debug/DebugFontLayout.h"

namespace dravel::fw::debug {

inline constexpr std::size_t kDebugFontBitmapBytes = kDebugFontSide * kDebugFontSide / 8;
inline constexpr const char* kDebugFontTextureName = "dravel.DebugString";

extern const std::uint8_t kDebugFontBitmap[kDebugFontBitmapBytes];

// The 256 x 256 pixels of a kDebugFontBitmapBytes bitmap, top row first:
// pixel x of row y takes bit 8 - (x % 8) of byte (256 * y + x) / 8 (bit 0 is
// the least significant, so the first pixel of every eight has no bit and is
// clear). Set: 0xFFFFFFFF (opaque white), clear: 0.
std::vector<std::uint32_t> buildDebugFontPixels(const std::uint8_t* bitmap);

// Creates the font texture from kDebugFontBitmap and hands it to DebugString,
// which is then ready to draw. False, and not ready, when the texture cannot
// be created. GL thread.
bool publishDebugFontTexture();
// Drops the font texture; the debug text is no longer ready. GL thread.
void releaseDebugFontTexture();

} // namespace dravel::fw::debug
