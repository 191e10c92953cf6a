#pragma once
// What the PNG reader and writer share: the libpng interface level they are
// written against and libpng's memory through the counting allocator.
#include <png.h>

namespace tvn::gui::detail {

inline constexpr char kLibpngVersion[] = "1.6.15";

// Blocks above 8,000,000 bytes are refused, so a few header bytes cannot
// claim gigabytes for chunk buffers; rows of the widest picture need about
// 64 KiB.
png_voidp pngAllocate(png_structp png, png_alloc_size_t size);
void pngFree(png_structp png, png_voidp block);

} // namespace tvn::gui::detail
