#pragma once
// Encoded images to pixel blocks and back: AVIF, PNG and WebP held in memory
// become 8-bit RGBA blocks (4 bytes a pixel in the order R, G, B, A, rows top
// to bottom, no padding), an RGBA block becomes a PNG file.
//
// Every block, given or returned, belongs to the counting allocator
// (orlet::OlMemoryProvider). Each function takes the input block over only
// when it succeeds: it frees the input and returns the result. When it
// returns null the input stays with the caller, untouched.
#include <cstdint>

namespace tvn::gui::GuiImageUtil {

// The first picture of an AVIF file; sides above kMaxImageSide are refused.
std::uint8_t* decodeAvifFromMemory(std::uint8_t* file, std::int32_t size, std::int32_t& width, std::int32_t& height);
// A PNG file of `size` bytes; reading stops at their end.
std::uint8_t* decodePngFromMemory(std::uint8_t* file, std::int32_t size, std::int32_t& width, std::int32_t& height);
// A still WebP file.
std::uint8_t* decodeWebpFromMemory(std::uint8_t* file, std::int32_t size, std::int32_t& width, std::int32_t& height);

// An 8-bit RGBA PNG of the block; `byteSize` receives the file's length (the
// returned block may be larger).
std::uint8_t* encodePngToMemory(std::uint8_t* rgba, std::int32_t width, std::int32_t height, std::int32_t& byteSize);

// A new block with the rows in reverse order.
std::uint8_t* flipVertical(std::uint8_t* rgba, std::int32_t width, std::int32_t height);

} // namespace tvn::gui::GuiImageUtil
