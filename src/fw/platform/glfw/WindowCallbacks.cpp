// The window's event callbacks: geometry tracking, pointer and key input
// into the root frame's entry points, characters and cursor enter/leave into
// the HID event queue, and the window's debug keys (Alt+Enter, F1 aspect
// cycle, F3 GUI toggle).
#include "fw/platform/glfw/WindowCallbacks.h"

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/io/hid/HidSys.h"
#include "dravel/fw/platform/glfw/MainLoop.h"
#include "dravel/fw/platform/glfw/Window.h"
#include "orlet/OlLogger.h"

#include <GLFW/glfw3.h>

#include <array>

namespace dravel::fw::platform::detail {
namespace {

struct AspectRatio {
    float width;
    float height;
    const char* label;
};

constexpr std::array<AspectRatio, 5> kAspectRatios = {{
    {4.0f, 3.0f, "4:3 iPad"},
    {199.0f, 139.0f, "iPad pro 11"},
    {16.0f, 9.0f, "16:9 device"},
    {19.5f, 9.0f, "19.5:9 iPhione X"},
    {21.0f, 9.0f, "21:9 Xperia 1"},
}};

constexpr int kKeyTableSize = GLFW_KEY_LAST + 1;

std::array<bool, kKeyTableSize> g_keyDown{};
size_t g_aspectIndex = 0;

frame::MainFrame* root() { return frame::mainFrameInstance(); }

void onPosition(GLFWwindow*, int x, int y)
{
    orlet::OlLogger::debug("move window %d %d", x, y);
    WindowState& s = windowState();
    if (s.trackMoves) {
        s.windowX = x;
        s.windowY = y;
        markWindowGeometryDirty();
    }
}

void onWindowSize(GLFWwindow*, int width, int height)
{
    orlet::OlLogger::debug("change window %d %d", width, height);
    WindowState& s = windowState();
    s.windowWidth = width;
    s.windowHeight = height;
    updateScaleFactors();
    markWindowGeometryDirty();
}

void onFramebufferSize(GLFWwindow*, int width, int height)
{
    orlet::OlLogger::debug("change framebuffer %d %d", width, height);
    WindowState& s = windowState();
    s.framebufferWidth = width;
    s.framebufferHeight = height;
    updateScaleFactors();
    if (isFrameStarted() && root() != nullptr) {
        root()->onResolutionUpdated(width, height);
    }
}

void onIconify(GLFWwindow*, int iconified)
{
    if (!isFrameStarted() || root() == nullptr) {
        return;
    }
    if (iconified == GLFW_TRUE) {
        orlet::OlLogger::debug("dravel suspend\n");
        root()->onSuspend();
    } else {
        orlet::OlLogger::debug("dravel resume\n");
        root()->onResume();
    }
}

void onMouseButton(GLFWwindow*, int button, int action, int /*mods*/)
{
    if (button >= 0 && button <= 2 && root() != nullptr) {
        root()->onMouseButton(button, action == GLFW_PRESS);
    }
}

void onCursorPos(GLFWwindow*, double x, double y)
{
    if (root() == nullptr) {
        return;
    }
    const WindowState& s = windowState();
    root()->onCursorPos(static_cast<int>(x * s.scaleX), static_cast<int>(y * s.scaleY));
}

void onScroll(GLFWwindow*, double /*dx*/, double dy)
{
    if (root() != nullptr) {
        root()->onScroll(static_cast<float>(dy));
    }
}

void onCursorEnter(GLFWwindow*, int entered)
{
    frame::MainFrame* frame = root();
    if (frame == nullptr || !frame->initialized_) {
        return;
    }
    frame->idleBase_ = frame->idleTime_;
    frame->cursorInWindow_ = entered == GLFW_TRUE;
    auto* hid = io::hid::HidSys::getInstance();
    if (hid == nullptr || frame->isInputBlocked()) {
        return;
    }
    if (entered == GLFW_TRUE) {
        hid->pushCursorEnter();
    } else {
        hid->pushCursorLeave();
    }
}

void onCharacter(GLFWwindow*, unsigned int codePoint)
{
    frame::MainFrame* frame = root();
    auto* hid = io::hid::HidSys::getInstance();
    if (frame != nullptr && hid != nullptr && frame->initialized_ && !frame->isInputBlocked()) {
        hid->pushChar(codePoint);
    }
}

void cycleAspectRatio(GLFWwindow* window)
{
    const AspectRatio& ratio = kAspectRatios[g_aspectIndex];
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window, &width, &height);
    const float newHeight = width > height ? width * (ratio.height / ratio.width) : width * (ratio.width / ratio.height);
    glfwSetWindowSize(window, width, static_cast<int>(newHeight));
    orlet::OlLogger::debug("---------- Change aspect ratio -> %.f:%.f (%s)\n", ratio.width, ratio.height, ratio.label);
    g_aspectIndex = (g_aspectIndex + 1) % kAspectRatios.size();
}

} // namespace

void onKey(GLFWwindow* window, int key, int /*scancode*/, int action, int mods)
{
    // A repeat leaves the key held.
    if (key >= 0 && key < kKeyTableSize && action != GLFW_REPEAT) {
        g_keyDown[key] = action == GLFW_PRESS;
    }
    // Once per press of the chord, not again for each repeat.
    if (action == GLFW_PRESS && g_keyDown[GLFW_KEY_ENTER] &&
        (g_keyDown[GLFW_KEY_LEFT_ALT] || g_keyDown[GLFW_KEY_RIGHT_ALT])) {
        setFullscreen(windowState().fullscreen == 0);
    }
    frame::MainFrame* frame = root();
    if (action == GLFW_PRESS && mods == 0 && isFrameStarted() && frame != nullptr && frame->debugMode_) {
        if (key == GLFW_KEY_F1 && window != nullptr) {
            cycleAspectRatio(window);
        } else if (key == GLFW_KEY_F3) {
            frame->guiDrawSections_ = !frame->guiDrawSections_;
        }
    }
    if (action != GLFW_REPEAT && frame != nullptr) {
        frame->onKey(action, key, mods);
    }
}

void registerWindowCallbacks(GLFWwindow* window)
{
    glfwSetCharCallback(window, onCharacter);
    glfwSetFramebufferSizeCallback(window, onFramebufferSize);
    glfwSetWindowSizeCallback(window, onWindowSize);
    glfwSetWindowPosCallback(window, onPosition);
    glfwSetCursorPosCallback(window, onCursorPos);
    glfwSetCursorEnterCallback(window, onCursorEnter);
    glfwSetScrollCallback(window, onScroll);
    glfwSetKeyCallback(window, onKey);
    glfwSetMouseButtonCallback(window, onMouseButton);
    glfwSetWindowIconifyCallback(window, onIconify);
}

} // namespace dravel::fw::platform::detail
