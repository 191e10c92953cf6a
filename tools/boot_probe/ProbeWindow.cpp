/*
 * Feeds key presses and clicks to the running host and resizes the desktop window. Keys go through
 * the GLFW callback when a GLFW host has a window and are otherwise translated and queued here,
 * while clicks are queued directly for either kind of host. Without a host both are dropped
 * silently.
 */
#include "ProbeWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "dravel/fw/input/WindowEvents.h"
#include "dravel/fw/platform/Host.h"
#include "dravel/fw/platform/ProcessEntry.h"
#include "fw/platform/glfw/GlfwHost.h"
#include "fw/platform/glfw/KeyTranslation.h"
#include "fw/platform/glfw/Window.h"
#include "fw/platform/glfw/WindowCallbacks.h"

namespace boot_probe {

namespace platform = dravel::fw::platform;

void sendKey(int glfwKey, bool pressed)
{
    const int action = pressed ? GLFW_PRESS : GLFW_RELEASE;
    // The main window is asked for only while a GLFW host is active; otherwise the null pointer
    // leads to the queue below.
    if (GLFWwindow* window = platform::GlfwHost::active() != nullptr ? platform::mainWindow() : nullptr) {
        platform::detail::onKey(window, glfwKey, 0, action, 0);
        return;
    }
    if (platform::Host* host = platform::activeHost()) {
        host->windowEvents().push({dravel::fw::input::WindowEvent::Kind::Key, platform::translateAction(action),
                                   platform::translateKey(glfwKey), 0});
    }
}

void sendClick(int x, int y, int button, bool pressed)
{
    platform::Host* host = platform::activeHost();
    if (host == nullptr) {
        return;
    }
    using dravel::fw::input::WindowEvent;
    // The position is queued ahead of the button, so events taken in order have the pointer at (x,
    // y) when the button changes.
    host->windowEvents().push({WindowEvent::Kind::CursorPos, x, y});
    host->windowEvents().push({WindowEvent::Kind::MouseButton, button, pressed ? 1 : 0});
}

bool resizeWindow(int width, int height)
{
    GLFWwindow* window = platform::GlfwHost::active() != nullptr ? platform::mainWindow() : nullptr;
    if (window == nullptr) {
        return false;
    }
    // The first start opens fullscreen; a windowed size needs the monitor
    // given up.
    glfwSetWindowMonitor(window, nullptr, 0, 0, width, height, GLFW_DONT_CARE);
    // The direct GLFW call above bypasses the window layer, so its fullscreen flag is cleared by
    // hand to agree.
    platform::windowState().fullscreen = 0;
    return true;
}

} // namespace boot_probe
