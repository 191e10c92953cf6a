// Switching between the windowed rectangle and fullscreen on the primary
// monitor.
#include "fw/platform/glfw/GlfwHost.h"
#include "fw/platform/glfw/Window.h"

#include <GLFW/glfw3.h>

namespace dravel::fw::platform {

void setFullscreen(bool on)
{
    GLFWwindow* window = mainWindow();
    WindowState& s = windowState();
    if (window == nullptr) {
        return;
    }
    if (on) {
        GLFWmonitor* primary = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = primary != nullptr ? glfwGetVideoMode(primary) : nullptr;
        if (mode == nullptr) {
            return;
        }
        s.preX = s.windowX;
        s.preY = s.windowY;
        s.preWidth = s.windowWidth;
        s.preHeight = s.windowHeight;
        glfwSetWindowMonitor(window, primary, 0, 0, mode->width, mode->height, mode->refreshRate);
        s.windowWidth = mode->width;
        s.windowHeight = mode->height;
        s.windowX = 0;
        s.windowY = 0;
        s.fullscreen = 1;
    } else {
        // Without a rectangle to return to the window cannot leave the
        // monitor, so the state must keep saying fullscreen.
        if (s.preWidth <= 0 || s.preHeight <= 0) {
            return;
        }
        glfwSetWindowMonitor(window, nullptr, s.preX, s.preY, s.preWidth, s.preHeight, GLFW_DONT_CARE);
        s.windowX = s.preX;
        s.windowY = s.preY;
        s.windowWidth = s.preWidth;
        s.windowHeight = s.preHeight;
        s.fullscreen = 0;
        s.preX = s.preY = s.preWidth = s.preHeight = -1;
    }
    if (GlfwHost* host = GlfwHost::active()) {
        host->invalidateSwapInterval();
    }
    saveWindowGeometry();
}

} // namespace dravel::fw::platform
