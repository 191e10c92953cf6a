// The window's event callbacks: geometry tracking and the frame's life cycle
// (framebuffer size, minimise), pointer, key, character and crossing input
// translated once into the host's window event queue, and the window's own
// keys (Alt+Enter fullscreen, F1 aspect cycle in debug mode).
#include "fw/platform/glfw/WindowCallbacks.h"

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/input/WindowEvents.h"
#include "fw/platform/glfw/GlfwHost.h"
#include "fw/platform/glfw/KeyTranslation.h"
#include "fw/platform/glfw/Window.h"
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

// Key state by GLFW key code, written by onKey alone. It lets a key press be tested together with
// keys that went down earlier.
std::array<bool, kKeyTableSize> g_keyDown{};
// The ratio the next F1 press applies, not the current one.
size_t g_aspectIndex = 0;

frame::MainFrame* root()
{
    return frame::mainFrameInstance();
}

// The guard for calls into the root frame: callbacks can arrive before the frame has started, and
// then only the window state is updated.
bool frameStarted()
{
    const GlfwHost* host = GlfwHost::active();
    return host != nullptr && host->frameStarted() && root() != nullptr;
}

// Without an active host the event is dropped, not kept for later.
void post(const input::WindowEvent& event)
{
    if (GlfwHost* host = GlfwHost::active()) {
        host->windowEvents().push(event);
    }
}

void onPosition(GLFWwindow*, int x, int y)
{
    orlet::OlLogger::debug("move window %d %d", x, y);
    WindowState& s = windowState();
    // createMainWindow sets trackMoves just before it places the window; until then moves are
    // logged but not recorded.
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
    // Recorded even before the frame starts, because runApplication takes the frame's first size
    // from this state.
    s.framebufferWidth = width;
    s.framebufferHeight = height;
    updateScaleFactors();
    if (frameStarted()) {
        root()->onResolutionUpdated(width, height);
    }
}

void onIconify(GLFWwindow*, int iconified)
{
    if (!frameStarted()) {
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
    // Buttons above 2 have no event and are dropped.
    if (button >= 0 && button <= 2) {
        post({input::WindowEvent::Kind::MouseButton, button, action == GLFW_PRESS ? 1 : 0});
    }
}

void onCursorPos(GLFWwindow*, double x, double y)
{
    const WindowState& s = windowState();
    // GLFW reports the position in window coordinates, and the queue gets it scaled and cut to
    // whole numbers: with scaleX at 2.0, an x of 100.5 is posted as 201.
    post({input::WindowEvent::Kind::CursorPos, static_cast<int>(x * s.scaleX), static_cast<int>(y * s.scaleY)});
}

void onScroll(GLFWwindow*, double /*dx*/, double dy)
{
    // The scroll amount is fractional, so it goes in the event's float member and the integers
    // before it are filled with 0.
    post({input::WindowEvent::Kind::Scroll, 0, 0, 0, static_cast<float>(dy)});
}

void onCursorEnter(GLFWwindow*, int entered)
{
    post({input::WindowEvent::Kind::CursorEnter, entered == GLFW_TRUE ? 1 : 0});
}

void onCharacter(GLFWwindow*, unsigned int codePoint)
{
    post({input::WindowEvent::Kind::Character, static_cast<int>(codePoint)});
}

// Keeps the width and derives the height. A landscape window 1280 wide becomes 960 high at 4:3 and
// 720 high at 16:9. A portrait or square window uses the inverted ratio, so 600 wide becomes 800
// high at 4:3. The new size reaches the window state through onWindowSize.
void cycleAspectRatio(GLFWwindow* window)
{
    const AspectRatio& ratio = kAspectRatios[g_aspectIndex];
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window, &width, &height);
    const float newHeight =
        width > height ? width * (ratio.height / ratio.width) : width * (ratio.width / ratio.height);
    glfwSetWindowSize(window, width, static_cast<int>(newHeight));
    orlet::OlLogger::debug("---------- Change aspect ratio -> %.f:%.f (%s)\n", ratio.width, ratio.height, ratio.label);
    g_aspectIndex = (g_aspectIndex + 1) % kAspectRatios.size();
}

} // namespace

// Tracks held keys, handles the window's own keys, then queues the event. Keys that the window
// acts on are queued as well, so the host also sees the Enter of Alt+Enter. A null window only
// rules out the aspect cycle, since setFullscreen looks up the main window itself.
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
    // With a modifier held, F1 does not cycle the ratio and is only posted.
    if (action == GLFW_PRESS && mods == 0 && key == GLFW_KEY_F1 && window != nullptr && frameStarted() &&
        root()->debugKeysEnabled()) {
        cycleAspectRatio(window);
    }
    if (action != GLFW_REPEAT) {
        post({input::WindowEvent::Kind::Key, translateAction(action), translateKey(key), translateModifiers(mods)});
    }
}

// createMainWindow calls this after it has read the real sizes and before it enters fullscreen, so
// the size changes of that switch reach these handlers.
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
