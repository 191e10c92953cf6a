#pragma once
// A GL context without a window or a display server: an EGL pbuffer of a
// given size on Mesa's surfaceless platform, with GLEW's entry points and the
// draw layer started, so that the frame draws as it would into a window.
#include <memory>

namespace dravel::fw::platform {

class OffscreenGl {
public:
    // Null (logged) when no such context can be made here.
    static std::unique_ptr<OffscreenGl> create(int width, int height);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

private:
    OffscreenGl() = default;
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
};

} // namespace dravel::fw::platform
