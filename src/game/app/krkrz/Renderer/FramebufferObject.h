#pragma once
// An RGBA8 render target of the screen's size.
//
// Stand-in: the renderer's framebuffer plugs in here; it holds no pixels.
#include <cstdint>

namespace mirel::app::krkrz {

class FramebufferObject {
public:
    FramebufferObject(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

private:
    std::int32_t width_;
    std::int32_t height_;
};

} // namespace mirel::app::krkrz
