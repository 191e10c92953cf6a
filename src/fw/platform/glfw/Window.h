#pragma once
// The player's one window and its OpenGL context (GLFW + GLEW), its saved
// geometry, fullscreen switching and standard cursors. Main thread only,
// except the command queue the callbacks post into.
#include <cstdint>
#include <string>
#include <unordered_map>

struct GLFWwindow;
struct GLFWcursor;

namespace dravel::fw::platform {

struct WindowState {
    int windowWidth = 0;
    int windowHeight = 0;
    int windowX = 0;
    int windowY = 0;
    int titleBarVisible = 1;
    int fullscreen = 0;
    int preX = -1;
    int preY = -1;
    int preWidth = -1;
    int preHeight = -1;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool geometryLoaded = false;
    bool geometryDirty = false;
    int64_t lastGeometryChange = 0;
    bool trackMoves = false;
};

// The process-wide record.
WindowState& windowState();

// The window's record of what the create-window callback made: its cursors
// by GLFW shape.
struct WindowRecord {
    std::string name;
    std::unordered_map<int, GLFWcursor*> cursors;
};
WindowRecord* windowRecord();
// Replaces the record with a fresh one (null destroys it).
void resetWindowRecord(bool create);

GLFWwindow* mainWindow();

// Failure codes of createMainWindow.
enum WindowError : int {
    kGlfwInitFailed = -1,
    kWindowCreateFailed = -2,
    kGlewInitFailed = -3,
    kDrawLibraryInitFailed = -4,
};

// Creates the window at the saved (or first-start) geometry, loads GL with
// GLEW, starts the draw library and registers the callbacks. 0 or a
// WindowError.
int createMainWindow();
// Destroys the cursors and the window.
void destroyMainWindow();

// "<data directory>/.win.bin": ten decimal integers, one a line.
std::string getWindowGeometryPath();
// True when the file could be opened; only a positive width and height
// are taken over (with all ten values).
bool loadWindowGeometry();
void saveWindowGeometry();
// Steady-clock time (ns) now; marks the geometry as changed.
int64_t markWindowGeometryDirty();
void updateScaleFactors();
void setFullscreen(bool on);

// Parses the geometry file's text into `state`; false when the width or
// height is not positive (then `state` is unchanged).
bool parseWindowGeometry(const std::string& text, WindowState& state);
std::string formatWindowGeometry(const WindowState& state);

void createStandardCursors();
bool setStandardCursor(int shape);
void setCursorPos(int x, int y);

} // namespace dravel::fw::platform
