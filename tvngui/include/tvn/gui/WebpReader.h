#pragma once
// The one WebP reader of the program, in two steps so that a caller can
// apply its own limits and allocator between them: probeWebp checks the file
// and gives the size of its picture, decodeWebpInto decodes it as RGBA.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tvn::gui {

struct WebpPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The size of the still picture in `data`, or nothing when the bytes are no
// WebP libwebp can read, the container cannot be opened or has format flag
// bit 0 (fragments) set, the file is animated, the canvas differs from the
// picture or a side is above kMaxImageSide.
std::optional<WebpPicture> probeWebp(const std::uint8_t* data, std::size_t size);

// Decodes into `rgba`, which holds picture.width x picture.height x 4 bytes;
// false when libwebp fails (the block's contents are then undefined).
bool decodeWebpInto(const std::uint8_t* data, std::size_t size, WebpPicture picture, std::uint8_t* rgba);

} // namespace tvn::gui
