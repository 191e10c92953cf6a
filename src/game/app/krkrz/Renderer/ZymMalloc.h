#pragma once
// The KAG renderer's allocation function for large pixel buffers: when the
// counting allocator cannot supply a block, the loader's decoded images are
// dropped (and GL finished on the GL thread) and the request is made once more.
#include <cstddef>

namespace mirel::app::krkrz {

// Null when the block cannot be had even after the retry.
void* zymMalloc(std::size_t size);
void zymFree(void* block);

} // namespace mirel::app::krkrz
