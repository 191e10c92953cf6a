#pragma once
// The Flash-style runtime as the application sub-frame drives it: created at
// the first size, resized, fed pointer and key input, stepped every frame,
// its render broadcast after drawing, and disposed step by step. The
// runtime's library sits above the engine's, so it installs its root here
// (flcore::installFlRuntime; the player does at start); without one the
// sub-frame runs the game alone. Main thread only.
#include <cstdint>

namespace dravel::fw::frame {

class FlRuntime {
public:
    virtual ~FlRuntime() = default;

    // Whether an instance exists now (created, not yet disposed).
    virtual bool exists() const = 0;
    // 1 ready, 0 call again, -1 refused.
    virtual std::int32_t createInstance(std::int32_t width, std::int32_t height) = 0;
    virtual void onResize(std::int32_t width, std::int32_t height) = 0;
    // The frame step; the runtime's exit code.
    virtual std::int32_t runFrame() = 0;
    virtual void broadcastRender() = 0;
    // 1 once gone, 0 call again, -1 refused.
    virtual std::int32_t onDisposeInstance() = 0;

    // Window pixels; the window layer's key codes and modifier bits. `handled` is only
    // ever set.
    virtual void onMouseDown(std::int32_t x, std::int32_t y, bool* handled) = 0;
    virtual void onMouseUp(std::int32_t x, std::int32_t y, bool* handled) = 0;
    virtual void onMouseMove(std::int32_t x, std::int32_t y, std::int32_t buttons, bool* handled) = 0;
    virtual void onMouseWheel(float delta, bool* handled) = 0;
    virtual void onMouseLeave(bool* handled) = 0;
    virtual void onTouchMove(std::int32_t x, std::int32_t y, bool* handled) = 0;
    virtual void onTouchCancel(std::int32_t x, std::int32_t y, bool* handled) = 0;
    virtual void onKeyDown(std::int32_t key, std::int32_t modifiers, bool* handled) = 0;
    virtual void onKeyUp(std::int32_t key, std::int32_t modifiers, bool* handled) = 0;

    // The runtime the sub-frame drives; null for none.
    static void install(FlRuntime* runtime) { installed_ = runtime; }
    static FlRuntime* installed() { return installed_; }

private:
    static inline FlRuntime* installed_ = nullptr;
};

} // namespace dravel::fw::frame
