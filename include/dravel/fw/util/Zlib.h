#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// zlib's memory callbacks, routed through the counting allocator so that
// inflate and deflate state shows in its totals. Install them as a
// z_stream's zalloc and zfree.
namespace dravel::fw::Zlib {

// A block of items * size bytes (default alignment), or null.
void* alloc(void* opaque, unsigned items, unsigned size);
// Returns a block from alloc() to the counting allocator.
void release(void* opaque, void* block);

// Inflates a whole zlib stream into `output` (emptied on any failure). The
// output starts at kDecompressStep and grows by that step up to
// kMaxDecompressedSize, or up to `expectedSize` when that is given (a stream
// that would exceed it is refused), so a corrupt stream cannot inflate
// without end. Neither is ever more than deflate's 1032:1 ratio allows for
// `length` input bytes.
inline constexpr std::size_t kDecompressStep = std::size_t(32) << 20;
inline constexpr std::size_t kMaxDecompressedSize = std::size_t(1) << 30;
void decompressBuffer(const void* data, std::size_t length, std::vector<std::uint8_t>& output,
                      std::size_t expectedSize = 0);
// Deflates at level 6 as a zlib (format 0) or gzip (format 1) stream; empty
// on failure or for an unknown format.
std::vector<std::uint8_t> compressBuffer(const void* data, std::size_t length, int format);

} // namespace dravel::fw::Zlib
