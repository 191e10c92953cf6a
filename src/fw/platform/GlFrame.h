#pragma once
// The GL work around the root frame's draw that every host with a GL context
// shares: the default framebuffer cleared, the draw layer's debug group and
// the draw queue flushed at the end.
#include <array>

namespace dravel::fw::platform::glframe {

void begin(int framebufferWidth, int framebufferHeight, const std::array<float, 4>& clearColour);
void endDraw();
void end();

} // namespace dravel::fw::platform::glframe
