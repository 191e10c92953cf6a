#pragma once
// A browser page a service asks the engine frame to open, and the listener
// that hears the page's web-view events.
#include <functional>
#include <map>
#include <string>

namespace dravel::fw::frame {

// (event, data): the web view's event code and its text; 4 is sent once when
// the page closed.
using WebViewListener = std::function<void(int event, const std::string& data)>;

// Built by the live-service client. The flags' meanings are the web view's;
// the frame reads flag1 itself: while it is set, closing the page leaves the
// sound in half-channel mode.
struct WebViewRequest {
    bool flag1 = false;
    bool flag2 = false;
    bool flag3 = false;
    // Handed to the web view as its mode.
    bool flag4 = false;
    std::string title;
    std::string body;
    // "BASE64" bodies are decoded before they are handed on; every other
    // encoding ("AES" and "RSA" included) is handed on unchanged.
    std::string bodyEncoding;
    std::map<std::string, std::string> strings;
};

} // namespace dravel::fw::frame
