#pragma once
// The frame just drawn, read back and written to a file. The read takes the
// back buffer before the swap: the front buffer of Mesa's GLX reads black.
// GL thread.
#include <cstdint>
#include <string_view>

namespace dravel::fw::FrameReadback {

// width × height RGBA pixels, rows bottom-up as GL reads them, in a block of
// the counting allocator; null for an empty size.
std::uint8_t* readBackBuffer(int width, int height);
// The same read of the width × height area at (x, y) into `pixels` (room
// for width × height × 4 bytes); false for an empty area.
bool readBackBufferInto(int x, int y, int width, int height, std::uint8_t* pixels);

// Writes the picture with its top row first: a PNG when `png`, else the raw
// RGBA bytes; by a durable replace with mode 0600. Takes the block over in
// every case. False (logged) when nothing was written.
bool writePicture(std::string_view path, std::uint8_t* bottomUpRgba, int width, int height, bool png);

} // namespace dravel::fw::FrameReadback
