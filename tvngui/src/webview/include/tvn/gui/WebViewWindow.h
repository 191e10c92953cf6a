#pragma once
// The web view's window on Linux: a GTK top-level window holding a WebKitGTK
// view, made on the first open and destroyed on close. The player installs
// it as the web-view host's window (WebViewHost::setWindowFactory); only
// programs that link this library load GTK and WebKit.
//
// GTK starts at the first open, on the thread that drives the GUI, and its
// main context is pumped from pumpEvents, so every report reaches the event
// handler on that thread.
#include <deque>
#include <functional>
#include <string>

#include "tvn/gui/IWebViewWindow.h"

typedef struct _GCancellable GCancellable;
typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebContext WebKitWebContext;

namespace tvn::gui {

class WebViewEventHandler;

class WebViewWindow final : public IWebViewWindow {
public:
    // Runs once, when the process's web context is made: tests trust their
    // own certificate there.
    using ContextSetup = std::function<void(WebKitWebContext* context)>;

    explicit WebViewWindow(WebViewEventHandler& events, ContextSetup setup = {});
    ~WebViewWindow() override;
    WebViewWindow(const WebViewWindow&) = delete;
    WebViewWindow& operator=(const WebViewWindow&) = delete;

    bool create(const std::string& url, const Headers& headers) override;
    bool exists() const override { return window_ != nullptr; }
    void destroy() override;
    void executeScript(const std::string& script) override;
    void pumpEvents() override;

private:
    struct Signals;
    // What the view reported, handed to the event handler after GTK's work
    // of the frame: a listener may then close the window or open another
    // without pulling the view out from under WebKit's own call.
    struct Report {
        bool scriptResult = false;
        int dispatch = 0;
        std::string text;
    };

    void report(int dispatch, const char* text);

    WebViewEventHandler& events_;
    ContextSetup setup_;
    GtkWidget* window_ = nullptr;
    GtkWidget* view_ = nullptr;
    // Cancelled when the view goes: script results still on their way are
    // dropped instead of reaching a window that is gone.
    GCancellable* scripts_ = nullptr;
    std::deque<Report> pending_;
};

} // namespace tvn::gui
