#pragma once

// zlib's memory callbacks, routed through the counting allocator so that
// inflate and deflate state shows in its totals. Install them as a
// z_stream's zalloc and zfree.
namespace dravel::fw::Zlib {

// A block of items * size bytes (default alignment), or null.
void* alloc(void* opaque, unsigned items, unsigned size);
// Returns a block from alloc() to the counting allocator.
void release(void* opaque, void* block);

}  // namespace dravel::fw::Zlib
