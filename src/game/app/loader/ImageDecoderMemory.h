#pragma once
// Internal helpers of the image decoder: buffer sizes and the allocation with
// one recovery step.
#include <cstdint>
#include <optional>

#include "game/app/loader/ImageDecoder.h"

namespace mirel::app::loader::detail {

// Byte size of a width x height RGBA buffer, or nothing when a side is
// negative or above kMaxImageSide.
std::optional<std::int32_t> rgbaByteSize(std::int64_t width, std::int64_t height);
// The same for a picture a file declares: also nothing above kMaxImagePixels.
// Scaling and blurring stay bound by the sides alone.
std::optional<std::int32_t> decodedByteSize(std::int64_t width, std::int64_t height);

// Calls the installed memory relief, if any.
void relieveMemory();

// Allocates `size` bytes. On failure logs "<caller> OlMemoryProvider::
// allocate(<size>) is failed." at debug level, calls the installed memory
// relief, and tries once more; when that fails too, logs `giveUpText` at error
// level and returns empty.
OlBytes allocateWithRecovery(std::int32_t size, const char* caller, const char* giveUpText);

} // namespace mirel::app::loader::detail
