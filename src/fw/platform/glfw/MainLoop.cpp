// One iteration of the main loop: update, render, swap, events, deferred
// tasks, geometry saving, frame limiter.
#include "dravel/fw/platform/glfw/MainLoop.h"

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/platform/glfw/GuiStandIns.h"
#include "dravel/fw/platform/glfw/Window.h"
#include "fw/platform/glfw/WindowCallbacks.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "tvn/gui/GuiSystem.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

namespace dravel::fw::platform {
namespace {

constexpr int64_t kGeometrySaveDelayNs = 500'000'000;

enum UpdateStage : int {
    kInitialising = 0,
    kRunning = 1,
};

struct LoopState {
    int updateStage = kInitialising;
    bool frameStarted = false;
    bool previousUpdateStamped = false;
    int64_t previousUpdateNs = 0;
    // -1 equals neither interval mainLoop asks for, 0 or 1, so the next pass sets the interval
    // again.
    int swapIntervalApplied = -1;
};

LoopState g_loop;

float secondsSince(int64_t startNs, int64_t nowNs)
{
    // A start that is not in the past gives 0, so the result is never negative. Whole microseconds
    // are kept: 16,666,700 ns becomes 16,666 and then about 0.016666 s.
    const int64_t micros = nowNs > startNs ? (nowNs - startNs) / 1000 : 0;
    return static_cast<float>(micros) * 0.000001f;
}

bool glfwIsUp() { return mainWindow() != nullptr; }

void runDeferredTasks(frame::MainFrame& frame)
{
    auto& tasks = frame.mainLoopTasks_;
    for (auto it = tasks.begin(); it != tasks.end();) {
        // A task that returns true is done and leaves the list; one that returns false runs again
        // on the next pass.
        if ((*it)()) {
            it = tasks.erase(it);
        } else {
            ++it;
        }
    }
}

void updatePointerInside(frame::MainFrame& frame)
{
    GLFWwindow* window = mainWindow();
    if (window == nullptr) {
        return;
    }
    // The cursor position relative to the client area, bounds inclusive.
    double x = 0.0;
    double y = 0.0;
    glfwGetCursorPos(window, &x, &y);
    const WindowState& s = windowState();
    frame.pointerInside_ = x >= 0.0 && x <= s.windowWidth && y >= 0.0 && y <= s.windowHeight;
}

bool windowFocused()
{
    GLFWwindow* window = mainWindow();
    return window != nullptr && glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE;
}

// Each return of updateFrame passes through here, so the queue's flush count is reset whatever the
// outcome.
int finishUpdate(int result)
{
    orlet::dw::OlDwQueue::getInstance().resetFlushCount();
    return result;
}

} // namespace

bool isFrameStarted() { return g_loop.frameStarted; }

void invalidateSwapInterval() { g_loop.swapIntervalApplied = -1; }

void resetMainLoopState() { g_loop = LoopState{}; }

int updateFrame(frame::MainFrame& frame)
{
    const int64_t now = steadyNowNs();
    if (!g_loop.previousUpdateStamped) {
        g_loop.previousUpdateStamped = true;
        g_loop.previousUpdateNs = now;
    }
    if (g_loop.updateStage == kInitialising) {
        const int result = frame.onInitialize();
        // Zero keeps the stage at initialising: the loop goes on drawing and swapping, and
        // onInitialize is called again on the next pass.
        if (result == 0) {
            return finishUpdate(0);
        }
        g_loop.frameStarted = true;
        const WindowState& s = windowState();
        frame.onResolutionUpdated(s.framebufferWidth, s.framebufferHeight);
        // Stamped afresh so that the time spent initialising does not reach the first onUpdate as
        // one huge step.
        g_loop.previousUpdateNs = steadyNowNs();
        g_loop.updateStage = kRunning;
        frame.keyInjection_ = injectKeyCallback;
        checkPadPresence(frame);
        // A negative result ends mainLoop with that value; a positive one becomes 0, which keeps
        // the loop going.
        return finishUpdate(result < 0 ? result : 0);
    }
    if (g_loop.updateStage != kRunning) {
        return finishUpdate(0);
    }
    // Runs from the end of the previous onUpdate to the start of this call, so drawing, swapping
    // and the frame limiter count but the time inside onUpdate does not.
    const float dt = secondsSince(g_loop.previousUpdateNs, now);
    updatePointerInside(frame);
    pollPadInput(frame, dt, windowFocused());
    const int result = frame.onUpdate(dt);
    g_loop.previousUpdateNs = steadyNowNs();
    // Any nonzero result, negative ones included, leaves as 1.
    return finishUpdate(result != 0 ? 1 : 0);
}

void renderFrame(frame::MainFrame& frame)
{
    auto& queue = orlet::dw::OlDwQueue::getInstance();
    queue.setScissor(false, 0, 0, 0, 0);
    const WindowState& s = windowState();
    glViewport(0, 0, s.framebufferWidth, s.framebufferHeight);
    // glClear leaves the depth buffer alone while depth writes are off, so they are turned on
    // first.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    orlet::dw::OlDwApi::pushDebugGroup("MainFrame::onPostRender");
    if (frame.guiReady_) {
        if (auto* gui = tvn::gui::GuiSystem::instance()) {
            const ScreenOffset offset = screenEffectDrawOffset();
            gui->setScreenOffset(offset.x, offset.y);
        }
    }
    frame.onDraw();
    orlet::dw::OlDwApi::popDebugGroup();
    frame.onEndFrame();
    queue.flushExplicit();
}

int mainLoop(frame::MainFrame& frame)
{
    for (;;) {
        GLFWwindow* window = mainWindow();
        if (glfwIsUp() && glfwWindowShouldClose(window) == GLFW_TRUE) {
            // This only records the request; the loop ends when updateFrame returns nonzero, and
            // then without drawing that frame.
            frame.exitRequested_ = true;
        }
        if (const int result = updateFrame(frame); result != 0) {
            return result;
        }
        frame.drawStartNs_ = steadyNowNs();
        renderFrame(frame);
        const int interval = frame.vsync_ ? 1 : 0;
        if (interval != g_loop.swapIntervalApplied) {
            g_loop.swapIntervalApplied = interval;
            glfwSwapInterval(interval);
        }
        glfwSwapBuffers(window);
        glfwPollEvents();
        runDeferredTasks(frame);
        // Covers drawing, swap, events and tasks, but not the frame limiter below.
        frame.drawTime_ = secondsSince(frame.drawStartNs_, steadyNowNs());
        const WindowState& s = windowState();
        // The delay counts from the last change, so while changes keep coming nothing is saved
        // until half a second has passed without one.
        if (s.geometryDirty && steadyNowNs() - s.lastGeometryChange >= kGeometrySaveDelayNs) {
            saveWindowGeometry();
        }
        frame.limitFrameRate();
    }
}

void injectKeyCallback(int action, int key, int modifiers)
{
    frame::MainFrame* frame = frame::mainFrameInstance();
    if (frame != nullptr && frame->debugMode_) {
        // The handler takes the key before the action, the reverse of this function's order, and 0
        // stands where GLFW would pass a scancode.
        detail::onKey(mainWindow(), key, 0, action, modifiers);
    }
}

} // namespace dravel::fw::platform
