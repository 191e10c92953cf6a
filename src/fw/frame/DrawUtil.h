#pragma once
// Small whole-screen drawing helpers of the root frame. GL thread.
#include <cstdint>

namespace dravel::fw::frame::DrawUtil {

// Blends the colour over the whole current viewport by its alpha and flushes.
void drawScreenColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);

} // namespace dravel::fw::frame::DrawUtil
