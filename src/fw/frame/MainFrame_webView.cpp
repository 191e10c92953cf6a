// The root frame's web-view requests: browser pages through the GUI system's
// web view, with the sound in half-channel mode while a live-service page is
// open.
#include "fw/frame/MainFrame_local.h"

#include <strings.h>

#include <vector>

#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/util/Base64.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::frame {
namespace {

constexpr int kWebViewClosed = 4;
constexpr std::string_view kSecurePrefix = "https://";

// Pages come from services' answers; only TLS pages may open.
bool isSecureUrl(const std::string& url)
{
    return url.size() >= kSecurePrefix.size() &&
           ::strncasecmp(url.c_str(), kSecurePrefix.data(), kSecurePrefix.size()) == 0;
}

bool refuseInsecure(const std::string& url)
{
    if (isSecureUrl(url)) {
        return false;
    }
    // The url itself may carry tokens, so it is not logged.
    debugPrint("MainFrame: web view refused a page that is not https\n");
    return true;
}

// Every call of the web-view requests into the sound library.
void switchHalfChannelMode(bool on)
{
    debugPrint(on ? "setHalfChannelMode(true)" : "setHalfChannelMode(false)");
    if (tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance()) {
        sound->setHalfChannelMode(on);
        sound->reset();
    }
}

} // namespace

std::string MainFrame::decodeRequestBody(const std::string& body, const std::string& encoding)
{
    // "AES" and "RSA" bodies are handed on as they are: nothing here holds a
    // key to decrypt them.
    if (encoding != "BASE64") {
        return body;
    }
    std::vector<std::uint8_t> decoded(Base64::decodedCapacity(body.size()));
    const std::size_t length = Base64::decode(decoded.data(), body.c_str());
    return std::string(reinterpret_cast<const char*>(decoded.data()), length);
}

void MainFrameLocal::openWebView(const std::string& url, WebViewListener listener)
{
    if (refuseInsecure(url)) {
        return;
    }
    keepHalfChannel_ = false;
    webViewListener_ = nullptr;
    if (tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance()) {
        gui->openWebView(url, std::move(listener), false, false, false, {}, {}, 0, {});
    }
}

void MainFrameLocal::openWebViewRequest(const WebViewRequest& request, const std::string& url, WebViewListener listener)
{
    if (refuseInsecure(url)) {
        return;
    }
    keepHalfChannel_ = false;
    webViewListener_ = nullptr;
    tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance();
    if (gui == nullptr) {
        return;
    }
    switchHalfChannelMode(true);
    webViewListener_ = std::move(listener);
    keepHalfChannel_ = request.flag1;
    const std::uint64_t requestNumber = ++webViewRequestCount_;
    const std::string body = decodeRequestBody(request.body, request.bodyEncoding);
    gui->openWebView(
        url,
        [this, requestNumber](int event, const std::string& data) {
            if (requestNumber == webViewRequestCount_) {
                onWebViewEvent(event, data);
            }
        },
        request.flag1, request.flag2, request.flag3, request.title, body, request.flag4 ? 1 : 0, request.strings);
}

void MainFrameLocal::onWebViewEvent(int event, const std::string& data)
{
    if (event == kWebViewClosed && !keepHalfChannel_) {
        switchHalfChannelMode(false);
    }
    if (webViewListener_) {
        // A copy: the listener may open the next page, which drops it.
        const WebViewListener listener = webViewListener_;
        listener(event, data);
    }
}

} // namespace dravel::fw::frame
