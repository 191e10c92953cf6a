// Window changes asked for by jobs (position, size, full screen) and the
// window's state as the configuration screens read it.
#include "fw/platform/glfw/GlfwHost.h"
#include "fw/platform/glfw/Window.h"

#include <GLFW/glfw3.h>

namespace dravel::fw::platform {
namespace {

using frame::WindowChangeRequest;

// Coordinates and sizes count only in pairs: a request with x but no y moves nothing.
bool given(std::int32_t value)
{
    return value != WindowChangeRequest::kUnchanged;
}

} // namespace

// The order matters. Size is applied before the mode because setFullscreen saves the current
// rectangle on entry and restores the pre values on exit. A windowed request for 1280 by 720 with
// mode 1 therefore remembers 1280 by 720, and the same size with a return to windowed mode opens
// at it.
frame::WindowStateRecord GlfwHost::applyWindowChange(const WindowChangeRequest& request)
{
    GLFWwindow* window = mainWindow();
    WindowState& s = windowState();
    if (window != nullptr) {
        if (given(request.x) && given(request.y) && s.fullscreen == 0) {
            glfwSetWindowPos(window, request.x, request.y);
            // Stored here as well as in the callback, because the record returned below is read
            // from this state.
            s.windowX = request.x;
            s.windowY = request.y;
        }
        if (given(request.width) && given(request.height) && request.width > 0 && request.height > 0) {
            if (s.fullscreen == 0) {
                glfwSetWindowSize(window, request.width, request.height);
                s.windowWidth = request.width;
                s.windowHeight = request.height;
            } else {
                // Full screen keeps the monitor's mode; the size is the one
                // the window returns to.
                s.preWidth = request.width;
                s.preHeight = request.height;
            }
            saveWindowGeometry();
        }
        // Acts only on a real change of mode. Entering fullscreen twice would overwrite the
        // remembered windowed rectangle with the monitor's.
        if (given(request.windowMode) && (request.windowMode == 1) != (s.fullscreen != 0)) {
            setFullscreen(request.windowMode == 1);
        }
    }
    return currentWindowState();
}

frame::WindowStateRecord GlfwHost::currentWindowState() const
{
    const WindowState& s = windowState();
    frame::WindowStateRecord state;
    state.tag = WindowChangeRequest::kUnchanged;
    state.x = s.windowX;
    state.y = s.windowY;
    state.width = s.windowWidth;
    state.height = s.windowHeight;
    state.fullscreen = s.fullscreen != 0;
    return state;
}

// Compares the current mode of each monitor by area, not the list of modes it supports. 2560 by
// 1440 (3686400) beats 1920 by 1080 (2073600), and on a tie the earlier monitor stays. Without a
// usable monitor the window's size is the answer; on false, width and height are untouched.
bool GlfwHost::largestVideoMode(int& width, int& height) const
{
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    long long largest = 0;
    for (int i = 0; i < count; ++i) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (mode != nullptr && static_cast<long long>(mode->width) * mode->height > largest) {
            largest = static_cast<long long>(mode->width) * mode->height;
            width = mode->width;
            height = mode->height;
        }
    }
    if (largest > 0) {
        return true;
    }
    const WindowState& s = windowState();
    if (s.windowWidth > 0 && s.windowHeight > 0) {
        width = s.windowWidth;
        height = s.windowHeight;
        return true;
    }
    return false;
}

} // namespace dravel::fw::platform
