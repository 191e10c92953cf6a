#pragma once
// The web view's platform window, behind the GUI system's web-view host. The
// host decides what may open and keeps the caller's listener; a window only
// shows pages and reports what happens in them to the event handler it was
// made with. Everything runs on the thread that drives the GUI.
#include <map>
#include <string>

namespace tvn::gui {

class IWebViewWindow {
public:
    using Headers = std::map<std::string, std::string>;

    virtual ~IWebViewWindow() = default;

    // Makes the window and its view and starts loading `url` with `headers`
    // on that first request only; false when they cannot start (nothing is
    // left behind then).
    virtual bool create(const std::string& url, const Headers& headers) = 0;
    virtual bool exists() const = 0;
    // Destroys view and window without telling anyone; pending script
    // results are dropped.
    virtual void destroy() = 0;
    // The result reaches the handler later; nothing happens without a window.
    virtual void executeScript(const std::string& script) = 0;
    // Runs the window's pending work, a bounded amount, without waiting; the
    // handler hears the window's events from here.
    virtual void pumpEvents() = 0;
};

} // namespace tvn::gui
