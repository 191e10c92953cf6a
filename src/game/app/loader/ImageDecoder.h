#pragma once
// The game loader's image decoder: PNG and WebP files held in memory become
// RGBA pixel buffers (4 bytes per pixel in the order R, G, B, A, rows top to
// bottom without gaps), and such buffers can be scaled or blurred.
//
// Every function takes ownership of its input buffer and frees it before it
// returns, whether it returns a result or nothing; the caller keeps only the
// returned buffer. All buffers come from the counting allocator.
//
// The functions keep no state and may run on several threads at once.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "tvn/gui/ImageLimits.h"

namespace mirel::app::loader {

// Releases a block of the counting allocator.
struct OlBlockDeleter {
    void operator()(std::uint8_t* block) const noexcept;
};

// A byte block of the counting allocator with a single owner.
using OlBytes = std::unique_ptr<std::uint8_t[], OlBlockDeleter>;

// A block of `size` bytes from the counting allocator, or empty when it
// cannot be had. `allocateZeroedBytes` clears it first.
OlBytes allocateBytes(std::size_t size);
OlBytes allocateZeroedBytes(std::size_t size);

// What lets go of memory when a decode buffer cannot be had: installing a GL
// backend (krkrz::GlBackend::install) installs the renderer's call that drops
// the decoded-image cache and finishes its GPU work. Null, or none installed:
// nothing is let go before the retry. Any thread may call it.
using MemoryRelief = void (*)();
void installMemoryRelief(MemoryRelief relief);

// Largest width or height of a pixel buffer. It keeps the byte size
// (width x height x 4) inside the signed 32-bit count the buffers carry.
inline constexpr std::int32_t kMaxImageSide = 16384;
// Largest pixel count of one image, checked from the file's header before
// anything is decoded: the GUI library's limit, which the GUI's own
// decoders apply as well.
inline constexpr std::int64_t kMaxImagePixels = tvn::gui::kMaxImagePixels;

namespace Decoder {

// Decodes PNG file bytes. `size` comes in as the file length and goes out as
// the pixel byte count; `width` and `height` are written on success. Returns
// nothing (and logs why) when the data is not a PNG it can decode.
OlBytes decodePng(OlBytes file, std::int32_t& size, std::int32_t& width, std::int32_t& height);

// Decodes WebP file bytes (the first frame); same contract as decodePng.
// The size written out is the size of the decoded picture.
OlBytes decodeWebp(OlBytes file, std::int32_t& size, std::int32_t& width, std::int32_t& height);

// Nearest-sample scaling by `scale`; `width` and `height` are updated to the
// new size (each the old one times `scale`, truncated toward zero).
OlBytes resizeImage(OlBytes pixels, std::int32_t& width, std::int32_t& height, float scale);

// 5 x 5 binomial blur; pixels outside the image count as black and
// transparent, every output alpha is 255.
OlBytes blurImage(OlBytes pixels, std::int32_t width, std::int32_t height);

} // namespace Decoder

} // namespace mirel::app::loader
