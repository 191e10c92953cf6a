#pragma once
// The GUI system's web-view holder: one per process, made with the GUI system
// on the thread that drives the GUI. It opens a browser window over the game
// on an https page and reports what happens in it to one listener, through
// its WebViewEventHandler (event codes there).
//
// The window itself comes from the one creation hook, which the player
// installs: other programs never load a browser, and their opens end at
// once with event 4.
#include <functional>
#include <memory>
#include <string>

#include "orlet/OlMemory.h"
#include "tvn/gui/IWebViewWindow.h"
#include "tvn/gui/WebViewEventHandler.h"

namespace tvn::gui {

class WebViewHost : public orlet::OlMemoryObjectAttr<> {
public:
    using Listener = WebViewEventHandler::Listener;
    using Headers = IWebViewWindow::Headers;
    using WindowFactory = std::function<std::unique_ptr<IWebViewWindow>(WebViewEventHandler& events)>;

    // The installed host, or null.
    static WebViewHost* getInstance();
    // Makes `host` the installed one; a host installed before is deleted.
    static void install(std::unique_ptr<WebViewHost> host);
    // The creation hook, read when a host is made; empty: no window.
    static void setWindowFactory(WindowFactory factory);

    WebViewHost();
    // A page still open hears event 4.
    ~WebViewHost();
    WebViewHost(const WebViewHost&) = delete;
    WebViewHost& operator=(const WebViewHost&) = delete;

    // Opens `url` (https only) with `headers` on its first request. While a
    // window exists only the listener changes: the window stays on its page.
    // Every open ends with one event 4, also when it cannot start.
    void open(const std::string& url, Listener listener, const Headers& headers);
    // Closes the window; its listener hears 4 unless it already did.
    void close();
    // Runs `script` in the page; its result comes as event 5. Nothing
    // without a window.
    void executeScript(const std::string& script);
    // Called every frame: the window's work and events run here.
    void update();

    bool hasWindow() const { return window_ != nullptr && window_->exists(); }

private:
    friend class WebViewEventHandler;
    // Destroys the window without an event.
    void destroyWindow();

    WebViewEventHandler handler_;
    std::unique_ptr<IWebViewWindow> window_;
};

} // namespace tvn::gui
