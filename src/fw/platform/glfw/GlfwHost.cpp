/*
 * Implements the main loop's host on the single GLFW window. Most methods act on the window from
 * mainWindow() and the shared record from windowState(), and several do nothing while no window
 * exists. The loop calls beforeUpdate, beginRender, endDraw, endRender, swapBuffers and pollEvents
 * in that order in each running iteration. Time comes either from the steady clock or from a
 * counter that pollEvents advances.
 */
#include "fw/platform/glfw/GlfwHost.h"

#include <GLFW/glfw3.h>

#include "dravel/fw/time/SteadyClock.h"
#include "fw/platform/GlFrame.h"
#include "fw/platform/glfw/PadPoll.h"
#include "fw/platform/glfw/Window.h"
#include "fw/platform/posix/ExitSignals.h"

namespace dravel::fw::platform {
namespace {

// Half a second in nanoseconds.
constexpr int64_t kGeometrySaveDelayNs = 500'000'000;

// Set by the constructor and cleared by the destructor, which is why only one host may exist at a
// time.
GlfwHost* g_active = nullptr;

int glfwShape(CursorShape shape)
{
    switch (shape) {
    case CursorShape::Arrow:
        return GLFW_ARROW_CURSOR;
    case CursorShape::IBeam:
        return GLFW_IBEAM_CURSOR;
    case CursorShape::Crosshair:
        return GLFW_CROSSHAIR_CURSOR;
    case CursorShape::Hand:
        return GLFW_HAND_CURSOR;
    case CursorShape::HorizontalResize:
        return GLFW_HRESIZE_CURSOR;
    case CursorShape::VerticalResize:
        return GLFW_VRESIZE_CURSOR;
    }
    // Reached only by a value outside the enumeration.
    return GLFW_ARROW_CURSOR;
}

bool windowFocused()
{
    GLFWwindow* window = mainWindow();
    return window != nullptr && glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE;
}

} // namespace

GlfwHost::GlfwHost(HostEnvironment environment, int64_t clockStepNs)
    : environment_(std::move(environment)), clockStepNs_(clockStepNs)
{
    g_active = this;
    resetWindowRecord(true);
}

GlfwHost::~GlfwHost()
{
    // GLFW stays up for a host that never opened the window (the window
    // checks run their own).
    if (windowOpened_) {
        // A move or resize of the last half second is not lost.
        if (windowState().geometryDirty) {
            saveWindowGeometry();
        }
        // The window goes before glfwTerminate, after which no GLFW window call is valid.
        destroyMainWindow();
        glfwTerminate();
    }
    resetWindowRecord(false);
    g_active = nullptr;
}

GlfwHost* GlfwHost::active()
{
    return g_active;
}

int GlfwHost::openWindow(int& framebufferWidth, int& framebufferHeight)
{
    // Starts from a fresh record, so nothing from an earlier window survives.
    windowState() = WindowState{};
    // Set before the creation is tried, so that the destructor also shuts GLFW down after a failed
    // attempt.
    windowOpened_ = true;
    windowResult_ = createMainWindow();
    framebufferWidth = windowState().framebufferWidth;
    framebufferHeight = windowState().framebufferHeight;
    return windowResult_;
}

void GlfwHost::setTitle(std::string_view title)
{
    if (GLFWwindow* window = mainWindow()) {
        glfwSetWindowTitle(window, std::string(title).c_str());
    }
}

void GlfwHost::setCursorVisible(bool visible)
{
    if (GLFWwindow* window = mainWindow()) {
        glfwSetInputMode(window, GLFW_CURSOR, visible ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_HIDDEN);
    }
}

void GlfwHost::setCursorPos(int x, int y)
{
    // The cursor events report framebuffer pixels; the window moves the
    // pointer in its own units.
    const WindowState& state = windowState();
    // A scale that is not known yet counts as 1, which avoids a division by zero. At scale 1.5,
    // framebuffer x 300 becomes window x 200.
    const float scaleX = state.scaleX > 0.0f ? state.scaleX : 1.0f;
    const float scaleY = state.scaleY > 0.0f ? state.scaleY : 1.0f;
    platform::setCursorPos(static_cast<int>(static_cast<float>(x) / scaleX),
                           static_cast<int>(static_cast<float>(y) / scaleY));
}

bool GlfwHost::setCursorShape(CursorShape shape)
{
    return setStandardCursor(glfwShape(shape));
}

void GlfwHost::framebufferSize(int& width, int& height) const
{
    width = windowState().framebufferWidth;
    height = windowState().framebufferHeight;
}

void GlfwHost::requestClose()
{
    if (GLFWwindow* window = mainWindow()) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
}

bool GlfwHost::closeRequested()
{
    GLFWwindow* window = mainWindow();
    // An exit signal counts even when there is no window.
    return exitSignalReceived() || (window != nullptr && glfwWindowShouldClose(window) == GLFW_TRUE);
}

int64_t GlfwHost::now()
{
    // With a step the value stays the same between two event polls, so every step measured within
    // one iteration's update is independent of the machine's speed.
    return clockStepNs_ > 0 ? steppedNowNs_ : time::steadyNowNs();
}

void GlfwHost::onFrameStarted()
{
    frameStarted_ = true;
    // Looks for pads once at start-up, before the first per-frame update polls them.
    checkPadPresence();
}

void GlfwHost::beforeUpdate(frame::MainFrame& frame, float dt)
{
    if (GLFWwindow* window = mainWindow()) {
        // The cursor position relative to the client area, bounds inclusive.
        double x = 0.0;
        double y = 0.0;
        glfwGetCursorPos(window, &x, &y);
        const WindowState& s = windowState();
        const bool inside = x >= 0.0 && x <= s.windowWidth && y >= 0.0 && y <= s.windowHeight;
        // Pushed before each per-frame update, not only on a change, so the update that follows
        // finds the current state.
        events_.push({input::WindowEvent::Kind::PointerInside, inside ? 1 : 0});
    }
    pollPadInput(frame, dt, windowFocused());
}

void GlfwHost::beginRender(const std::array<float, 4>& clearColour)
{
    const WindowState& s = windowState();
    glframe::begin(s.framebufferWidth, s.framebufferHeight, clearColour);
}

void GlfwHost::endDraw()
{
    glframe::endDraw();
}

void GlfwHost::endRender()
{
    glframe::end();
}

void GlfwHost::swapBuffers()
{
    // setSwapInterval only stores its value; it reaches GLFW here, and only when it differs from
    // the last one applied. The initial -1 differs from the default of 1, so the first swap
    // applies it.
    if (swapInterval_ != swapIntervalApplied_) {
        swapIntervalApplied_ = swapInterval_;
        glfwSwapInterval(swapInterval_);
    }
    glfwSwapBuffers(mainWindow());
}

void GlfwHost::pollEvents()
{
    glfwPollEvents();
    // With a step of 0 the counter stays at 0 and now() does not use it.
    steppedNowNs_ += clockStepNs_;
}

void GlfwHost::saveGeometryIfDue()
{
    const WindowState& s = windowState();
    // Measured with the real clock even when the loop's own clock is stepped, since the delay
    // concerns the user's dragging. Waiting for a rest avoids a save for each small move.
    if (s.geometryDirty && time::steadyNowNs() - s.lastGeometryChange >= kGeometrySaveDelayNs) {
        saveWindowGeometry();
    }
}

} // namespace dravel::fw::platform
