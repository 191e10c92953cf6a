// Creating and destroying the main window and its GL context.
#include "dravel/fw/platform/AppEnvironment.h"
#include "dravel/fw/platform/DisplayPower.h"
#include "dravel/fw/platform/GlDriverStart.h"
#include "fw/platform/glfw/Window.h"
#include "fw/platform/glfw/WindowCallbacks.h"

#include "dravel/fw/util/LogOutput.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlLogger.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace dravel::fw::platform {
namespace {

// Used when no geometry file supplies a size.
constexpr int kFirstStartWidth = 1920;
constexpr int kFirstStartHeight = 1080;
// The top band of a monitor that a restored window may not start in.
constexpr int kMonitorTopBand = 10;

GLFWwindow* g_window = nullptr;
// Owns the record but not the GLFW cursors in it, which are raw pointers that destroyMainWindow
// has to free.
std::unique_ptr<WindowRecord> g_record;

const char* glString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null for a name the context does not accept, and a null must not reach
    // the %s of the log calls.
    return text != nullptr ? text : "(undefined)";
}

void onGlfwError(int code, const char* description)
{
    orlet::OlLogger::error("エラーが発生<%d>：%s", code, description);
}

const char* debugTypeName(GLenum type)
{
    switch (type) {
    case GL_DEBUG_TYPE_ERROR:
        return "ERROR";
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR:
        return "DEPRECATED";
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR:
        return "UNDEFINED";
    case GL_DEBUG_TYPE_PORTABILITY:
        return "PORTABILITY";
    case GL_DEBUG_TYPE_PERFORMANCE:
        return "PERFORMANCE";
    case GL_DEBUG_TYPE_OTHER:
        return "OTHER";
    default:
        return "???";
    }
}

void GLAPIENTRY onGlDebugMessage(GLenum /*source*/, GLenum type, GLuint /*id*/, GLenum /*severity*/, GLsizei /*length*/,
                                 const GLchar* message, const void* /*user*/)
{
    char line[1024];
    // Cuts the line to 1023 characters and a terminator, so a long driver message cannot overrun
    // the buffer.
    std::snprintf(line, sizeof line, "<glDebugMessage(%s)>%s", debugTypeName(type), message);
    if (type == GL_DEBUG_TYPE_ERROR) {
        orlet::OlLogger::error("%s", line);
    } else {
        orlet::OlLogger::debug("%s", line);
    }
}

// Needs a current context and a finished glewInit, since the two debug functions are pointers that
// GLEW fills in. They stay null when the driver lacks them, and then only the GL strings are
// logged.
void installGlDebugOutput()
{
    orlet::OlLogger::debug("GL_VENDOR: %s", glString(GL_VENDOR));
    orlet::OlLogger::debug("GL_RENDERER: %s", glString(GL_RENDERER));
    orlet::OlLogger::debug("GL_VERSION: %s", glString(GL_VERSION));
    orlet::OlLogger::debug("GL_SHADING_LANGUAGE_VERSION: %s", glString(GL_SHADING_LANGUAGE_VERSION));
    orlet::OlLogger::debug("GL_EXTENSIONS: %s", glString(GL_EXTENSIONS));
    if (glDebugMessageCallback == nullptr || glDebugMessageControl == nullptr) {
        orlet::OlLogger::debug("glDebugMessageCallback is not availabled.");
        return;
    }
    glDebugMessageCallback(onGlDebugMessage, nullptr);
    // Turns all messages off first, then errors back on. In the other order the errors would be
    // silenced too.
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
}

// The first monitor (in GLFW's order) that takes the saved rectangle: its
// origin outside the top band, and at least half of it on the monitor.
GLFWmonitor* monitorForSavedRectangle(const WindowState& s)
{
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    const int x = s.windowX;
    const int y = s.windowY;
    const int w = s.windowWidth;
    const int h = s.windowHeight;
    for (int i = 0; i < count; ++i) {
        int mx = 0;
        int my = 0;
        glfwGetMonitorPos(monitors[i], &mx, &my);
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (mode == nullptr) {
            continue;
        }
        const int mw = mode->width;
        const int mh = mode->height;
        const int top = my + kMonitorTopBand;
        // The origin itself must lie on the monitor and below the band. On a monitor at 0,0 a
        // window saved at y 5 is refused, however much of it would be visible.
        if (x < mx || x >= mx + mw || y < top || y >= my + mh) {
            continue;
        }
        // On a 1920 by 1080 monitor at 0,0, a 1280 by 720 window at 960,400 overlaps by 960 and
        // 680, more than the 640 and 360 needed. At x 1300 only 620 columns remain and it is
        // refused.
        const int overlapX = std::min(x + w, mx + mw) - std::max(x, mx);
        const int overlapY = std::min(y + h, my + mh) - std::max(y, top);
        if (overlapX >= 0.5 * w && overlapY >= 0.5 * h) {
            orlet::OlLogger::debug("restore window(pos %d %d size %d %d) in monitor(\"%s\" pos %d %d size %d %d)", x, y,
                                   w, h, glfwGetMonitorName(monitors[i]), mx, my, mw, mh);
            return monitors[i];
        }
    }
    return nullptr;
}

// Either the saved rectangle fits a monitor and the window moves there, or the position the window
// already has becomes the state and is marked for saving.
void placeWindow(GLFWwindow* window)
{
    WindowState& s = windowState();
    const bool onMonitor = glfwGetWindowMonitor(window) != nullptr;
    if (s.geometryLoaded && s.windowWidth > 0 && s.windowHeight > 0 && monitorForSavedRectangle(s) != nullptr) {
        if (!onMonitor) {
            glfwSetWindowPos(window, s.windowX, s.windowY);
        }
        return;
    }
    glfwGetWindowPos(window, &s.windowX, &s.windowY);
    markWindowGeometryDirty();
}

// Does not go through setFullscreen, which would replace the windowed rectangle loaded from the
// file with the current one.
void enterFirstFullscreen(GLFWwindow* window)
{
    WindowState& s = windowState();
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    if (!s.fullscreen || primary == nullptr) {
        return;
    }
    // Also when the file held no usable windowed rectangle: leaving
    // fullscreen must have one to return to.
    if (!s.geometryLoaded || s.preWidth <= 0 || s.preHeight <= 0) {
        s.preX = s.windowX;
        s.preY = s.windowY;
        s.preWidth = s.windowWidth;
        s.preHeight = s.windowHeight;
    }
    const GLFWvidmode* mode = glfwGetVideoMode(primary);
    if (mode != nullptr) {
        glfwSetWindowMonitor(window, primary, 0, 0, mode->width, mode->height, mode->refreshRate);
    }
}

} // namespace

GLFWwindow* mainWindow()
{
    return g_window;
}

WindowRecord* windowRecord()
{
    return g_record.get();
}

// Create the record before createMainWindow, or no cursors are made. Drop it only after
// destroyMainWindow, because deleting the record does not destroy its cursors.
void resetWindowRecord(bool create)
{
    g_record = create ? std::make_unique<WindowRecord>() : nullptr;
}

// Expects a fresh WindowState and an existing record, as runApplication arranges. The steps depend
// on each other: GLFW, window, current context, GLEW, draw library, placement, callbacks,
// fullscreen.
int createMainWindow()
{
    WindowState& s = windowState();
    // Defaults go in before the load, which takes over values only with a positive width and
    // height. A first start is thus fullscreen with 1920 by 1080 behind it.
    s.fullscreen = 1;
    s.windowWidth = s.framebufferWidth = kFirstStartWidth;
    s.windowHeight = s.framebufferHeight = kFirstStartHeight;
    s.geometryLoaded = loadWindowGeometry();

    // Set before glfwInit, which GLFW allows, so that errors during initialisation are logged too.
    glfwSetErrorCallback(onGlfwError);
    // Held in an optional so that it can end right after GLEW has started, before the function
    // returns. On the earlier failure returns it ends with the scope.
    std::optional<GlDriverStart> driverStart(std::in_place);
    if (glfwInit() != GLFW_TRUE) {
        glfwTerminate();
        orlet::OlLogger::error("GLFWの初期化に失敗");
        return kGlfwInitFailed;
    }

    const bool debug = isDevelopmentEnvironment();
    const bool renderdoc = debug && orlet::dw::OlDwApi::isLibraryLoaded("librenderdoc.so");
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, renderdoc ? 2 : 1);
    // GLFW accepts a specific profile only from version 3.2 on, so the 3.1 request has to go with
    // the any-profile value.
    glfwWindowHint(GLFW_OPENGL_PROFILE, renderdoc ? GLFW_OPENGL_COMPAT_PROFILE : GLFW_OPENGL_ANY_PROFILE);
    glfwWindowHint(GLFW_OPENGL_DEBUG_CONTEXT, debug ? GLFW_TRUE : GLFW_FALSE);
    // Hidden until it has been placed, so the window does not appear in one spot and then jump.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_AUTO_ICONIFY, GLFW_TRUE);
    glfwWindowHint(GLFW_DECORATED, s.titleBarVisible != 0 ? GLFW_TRUE : GLFW_FALSE);

    g_window = glfwCreateWindow(s.windowWidth, s.windowHeight, "", nullptr, nullptr);
    if (g_window == nullptr) {
        orlet::OlLogger::error("ウィンドウの作成に失敗");
        glfwTerminate();
        return kWindowCreateFailed;
    }

    glfwMakeContextCurrent(g_window);
    setDisplayPowerTarget(glfwGetX11Display());
    // Has to be set before glewInit, which reads it while loading the entry points.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        orlet::OlLogger::error("GLEWの初期化に失敗");
        // From here on a failure returns with the window still open; the caller releases it
        // through destroyMainWindow.
        return kGlewInitFailed;
    }
    // GLEW may leave a harmless GL error behind on core contexts.
    glGetError();
    driverStart.reset();
    orlet::OlLogger::info("GLEW_VERSION: %s", reinterpret_cast<const char*>(glewGetString(GLEW_VERSION)));
    if (debug) {
        installGlDebugOutput();
    }

    if (orlet::dw::OlDwApi::initialize(nullptr) != 0) {
        orlet::OlLogger::error("OlDwApi初期化");
        return kDrawLibraryInitFailed;
    }

    s.trackMoves = true;
    placeWindow(g_window);
    if (glfwGetWindowMonitor(g_window) == nullptr) {
        glfwShowWindow(g_window);
    }
    glfwFocusWindow(g_window);

    // Reads back what the window really got, which can differ from the size asked for. The scale
    // factors and the frame's first size rest on these values.
    glfwGetWindowSize(g_window, &s.windowWidth, &s.windowHeight);
    glfwGetFramebufferSize(g_window, &s.framebufferWidth, &s.framebufferHeight);
    updateScaleFactors();
    orlet::OlLogger::debug("InitialScreenSize: %dx%d", s.framebufferWidth, s.framebufferHeight);

    detail::registerWindowCallbacks(g_window);
    glfwMakeContextCurrent(g_window);
    createStandardCursors();
    enterFirstFullscreen(g_window);
    return 0;
}

// Does nothing without a window, so it can follow a failed creation. It must run before
// glfwTerminate, while the cursors and the window are still valid GLFW objects.
void destroyMainWindow()
{
    if (g_window == nullptr) {
        return;
    }
    if (WindowRecord* record = windowRecord()) {
        for (auto& [shape, cursor] : record->cursors) {
            if (cursor != nullptr) {
                glfwDestroyCursor(cursor);
            }
        }
        record->cursors.clear();
    }
    setDisplayPowerTarget(nullptr);
    glfwDestroyWindow(g_window);
    g_window = nullptr;
}

void createStandardCursors()
{
    WindowRecord* record = windowRecord();
    if (record == nullptr) {
        return;
    }
    for (int shape : {GLFW_ARROW_CURSOR, GLFW_IBEAM_CURSOR, GLFW_CROSSHAIR_CURSOR, GLFW_HAND_CURSOR}) {
        // A shape GLFW cannot supply is stored as null. destroyMainWindow skips it, and setting it
        // gives the default arrow.
        record->cursors.try_emplace(shape, glfwCreateStandardCursor(shape));
    }
}

// False without a window or record, or for a shape outside the four made by createStandardCursors.
bool setStandardCursor(int shape)
{
    WindowRecord* record = windowRecord();
    if (g_window == nullptr || record == nullptr) {
        return false;
    }
    const auto found = record->cursors.find(shape);
    if (found == record->cursors.end()) {
        return false;
    }
    glfwSetCursor(g_window, found->second);
    return true;
}

void setCursorPos(int x, int y)
{
    if (g_window == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    glfwGetWindowSize(g_window, &width, &height);
    // Clamps to the window's size in window coordinates: in a window 1280 wide, 1500 becomes 1279.
    // The inner max keeps the upper bound at 0 for an empty window, since std::clamp needs ordered
    // bounds.
    x = std::clamp(x, 0, std::max(width - 1, 0));
    y = std::clamp(y, 0, std::max(height - 1, 0));
    double currentX = 0.0;
    double currentY = 0.0;
    glfwGetCursorPos(g_window, &currentX, &currentY);
    if (currentX == x && currentY == y) {
        return;
    }
    glfwSetCursorPos(g_window, x, y);
}

} // namespace dravel::fw::platform
