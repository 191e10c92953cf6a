#pragma once
// Turns what a web-view window reports into the caller's listener events:
// 0 a page finished loading (its url), 1 a navigation is starting (the url),
// 2 the title changed (the title), 3 the page asked for a new window (the
// url), 4 the window closed, 5 a script finished (its result), 6 a frame's
// navigation is starting. Event 4 comes exactly once per opened page,
// whatever ended it.
#include <functional>
#include <string>
#include <string_view>

namespace tvn::gui {

class WebViewHost;

class WebViewEventHandler {
public:
    using Listener = std::function<void(int event, const std::string& text)>;

    // What a window reports, numbered as the browser events they stand for.
    enum Dispatch : int {
        kDispatchQuit = 103,
        kDispatchTitleChange = 113,
        kDispatchFrameNavigate = 204,
        kDispatchBeforeNavigate = 250,
        kDispatchNewWindow = 251,
        kDispatchDocumentComplete = 259,
    };

    // Run after every completed navigation.
    static constexpr const char* kContextMenuScript = "document.oncontextmenu = function(){ return false; }";

    explicit WebViewEventHandler(WebViewHost& host);
    WebViewEventHandler(const WebViewEventHandler&) = delete;
    WebViewEventHandler& operator=(const WebViewEventHandler&) = delete;

    // A window's report; dropped while no page is open.
    void onEvent(int dispatch, const std::string& text);
    // A script's JSON result, empty when it gave none; event 5 with the
    // normalised text.
    void onScriptResult(std::string_view json);

    // A page is opened for `listener`.
    void attach(Listener listener);
    // Another caller takes over the open page: the previous listener hears
    // its 4, the new one the events from now on.
    void replaceListener(Listener listener);
    // The page ends: the window goes, then the listener hears 4, once.
    void finish();
    bool isOpen() const { return static_cast<bool>(listener_) && !closing_; }

    // A JSON result as the listener gets it: a quoted string loses its quotes
    // (escapes inside stay as they are), and "{}" becomes empty.
    static std::string normaliseScriptResult(std::string_view json);

private:
    WebViewHost& host_;
    Listener listener_;
    // Set when 4 was sent for the open page.
    bool closing_ = false;
    // The text of the events that carry none.
    std::string text_;
};

} // namespace tvn::gui
