#pragma once
// What the root frame may ask of the program's host (the window system or the
// null host of tests and probes), and where the host says the program lives.
// The host calls the frame only through its face (MainFrame.h) and hands it
// window input through the window event queue; the frame never reaches into
// the host's state.
#include <string>
#include <string_view>

#include "dravel/fw/thread/MainFrameJobs.h"

namespace dravel::fw::input {
class WindowEvents;
}

namespace dravel::fw::platform {

// Where the program finds and keeps its files; set once by the host at start.
struct HostEnvironment {
    // '/' separators, no trailing '/'.
    std::string executableDirectory;
    // The one data directory: what the program writes and the game data it
    // reads below "data/". The executable's directory outside install mode.
    std::string dataDirectory;
    bool installMode = false;
};

enum class CursorShape { Arrow, IBeam, Crosshair, Hand, HorizontalResize, VerticalResize };

class Host {
public:
    virtual ~Host() = default;

    virtual const HostEnvironment& environment() const = 0;
    // Makes the window and its GL context (the frame's construction ends with
    // it); 0 with the framebuffer size filled in, or a negative error.
    virtual int openWindow(int& framebufferWidth, int& framebufferHeight) = 0;
    virtual void setTitle(std::string_view title) = 0;
    virtual void setCursorVisible(bool visible) = 0;
    // Moves the pointer to (x, y) in the pixels the window's cursor events
    // report, held inside the window; a host without a pointer does nothing.
    virtual void setCursorPos(int /*x*/, int /*y*/) {}
    // False when the host has no such cursor.
    virtual bool setCursorShape(CursorShape shape) = 0;
    virtual void framebufferSize(int& width, int& height) const = 0;
    // 1 waits for the display's refresh at each swap, 0 does not.
    virtual void setSwapInterval(int interval) = 0;
    // True when the main loop's clock is the time itself. A host that steps
    // its clock by a fixed frame (tests, probes, story walks) shows the same
    // at any drawing speed, so the frame limiter leaves it unpaced.
    virtual bool followsRealTime() const = 0;
    // True for a host without a display (the null and offscreen hosts): the
    // frame's boot notices are then not waited for.
    virtual bool isHeadless() const { return false; }
    // Asks the main loop to end the program, as the window's close button
    // does; the timed shutdown follows.
    virtual void requestClose() = 0;
    // Translated window input, drained by the frame once per update.
    virtual input::WindowEvents& windowEvents() = 0;

    // Main thread only. Moves, resizes or switches the window by the fields
    // the request gives; the window as it is afterwards. A host without a
    // window of its own changes nothing and answers its size.
    virtual frame::WindowStateRecord applyWindowChange(const frame::WindowChangeRequest&)
    {
        return currentWindowState();
    }
    virtual frame::WindowStateRecord currentWindowState() const
    {
        frame::WindowStateRecord state;
        state.tag = frame::WindowChangeRequest::kUnchanged;
        framebufferSize(state.width, state.height);
        return state;
    }
    // The current video mode of the largest monitor; without a monitor the
    // window's size. False when neither is known.
    virtual bool largestVideoMode(int& width, int& height) const
    {
        framebufferSize(width, height);
        return width > 0 && height > 0;
    }
};

} // namespace dravel::fw::platform
