#include "tvn/gui/WebViewEventHandler.h"

#include <utility>

#include "tvn/gui/WebViewHost.h"

namespace tvn::gui {
namespace {

constexpr int kEventCompleted = 0;
constexpr int kEventStarting = 1;
constexpr int kEventTitle = 2;
constexpr int kEventNewWindow = 3;
constexpr int kEventClosed = 4;
constexpr int kEventScript = 5;
constexpr int kEventFrame = 6;

} // namespace

WebViewEventHandler::WebViewEventHandler(WebViewHost& host) : host_(host) {}

void WebViewEventHandler::attach(Listener listener)
{
    listener_ = std::move(listener);
    closing_ = false;
}

void WebViewEventHandler::replaceListener(Listener listener)
{
    Listener previous = std::exchange(listener_, std::move(listener));
    if (previous && !closing_) {
        previous(kEventClosed, text_);
    }
}

void WebViewEventHandler::finish()
{
    // The window goes first: a listener that opens the next page from its 4
    // gets a window of its own.
    host_.destroyWindow();
    if (!isOpen()) {
        return;
    }
    closing_ = true;
    // A copy: the listener may open the next page, which replaces it.
    const Listener listener = listener_;
    listener(kEventClosed, text_);
}

void WebViewEventHandler::onEvent(int dispatch, const std::string& text)
{
    if (!isOpen()) {
        return;
    }
    // A copy: the listener may close the window or open the next page.
    const Listener listener = listener_;
    switch (dispatch) {
    case kDispatchQuit:
        finish();
        break;
    case kDispatchTitleChange:
        listener(kEventTitle, text);
        break;
    case kDispatchFrameNavigate:
        listener(kEventFrame, text_);
        break;
    case kDispatchBeforeNavigate:
        listener(kEventStarting, text);
        break;
    case kDispatchNewWindow:
        listener(kEventNewWindow, text);
        break;
    case kDispatchDocumentComplete:
        listener(kEventCompleted, text);
        // Its result comes later as an event 5 of its own.
        host_.executeScript(kContextMenuScript);
        break;
    default:
        break;
    }
}

void WebViewEventHandler::onScriptResult(std::string_view json)
{
    if (!isOpen()) {
        return;
    }
    const Listener listener = listener_;
    listener(kEventScript, normaliseScriptResult(json));
}

std::string WebViewEventHandler::normaliseScriptResult(std::string_view json)
{
    if (json == "{}") {
        return {};
    }
    if (json.size() >= 2 && json.front() == '"') {
        return std::string(json.substr(1, json.size() - 2));
    }
    return std::string(json);
}

} // namespace tvn::gui
