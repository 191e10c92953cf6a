#include "tvn/gui/WebViewHost.h"

#include <utility>

#include "orlet/OlLogger.h"
#include "WebViewInput.h"

namespace tvn::gui {
namespace {

std::unique_ptr<WebViewHost> g_host;

WebViewHost::WindowFactory& windowFactory()
{
    static WebViewHost::WindowFactory factory;
    return factory;
}

} // namespace

WebViewHost* WebViewHost::getInstance()
{
    return g_host.get();
}

void WebViewHost::install(std::unique_ptr<WebViewHost> host)
{
    // The old host's closing event may reach code that asks for the host, so
    // it is out of the global before it goes.
    std::unique_ptr<WebViewHost> old = std::move(g_host);
    g_host = std::move(host);
    old.reset();
}

void WebViewHost::setWindowFactory(WindowFactory factory)
{
    windowFactory() = std::move(factory);
}

// The web view runs on WebKitGTK here, so the check and its log lines name it.
WebViewHost::WebViewHost() : handler_(*this)
{
    orlet::OlLogger::debug("WebKitGTK runtime check...");
    if (const WindowFactory& factory = windowFactory()) {
        window_ = factory(handler_);
    }
    if (window_ != nullptr) {
        orlet::OlLogger::debug("WebKitGTK runtime installed.");
    }
}

WebViewHost::~WebViewHost()
{
    close();
}

void WebViewHost::open(const std::string& url, Listener listener, const Headers& headers)
{
    if (hasWindow()) {
        // The headers belonged to the first request, long gone.
        handler_.replaceListener(std::move(listener));
        return;
    }
    // A window that went away unreported still owes its listener the 4.
    handler_.finish();
    handler_.attach(std::move(listener));
    if (!isAllowedWebViewUrl(url)) {
        orlet::OlLogger::warn("WebView2: refused a page that is not https");
        handler_.finish();
        return;
    }
    Headers accepted;
    for (const auto& [name, value] : headers) {
        if (isValidWebViewHeader(name, value)) {
            accepted.emplace(name, value);
        } else {
            orlet::OlLogger::warn("WebView2: dropped a request header that is not valid");
        }
    }
    if (window_ == nullptr || !window_->create(url, accepted)) {
        orlet::OlLogger::debug("WebView2: Can not create WebView2 window.");
        handler_.finish();
    }
}

void WebViewHost::close()
{
    handler_.finish();
}

void WebViewHost::executeScript(const std::string& script)
{
    if (hasWindow()) {
        window_->executeScript(script);
    }
}

void WebViewHost::update()
{
    if (window_ != nullptr) {
        window_->pumpEvents();
    }
}

void WebViewHost::destroyWindow()
{
    if (hasWindow()) {
        window_->destroy();
    }
}

} // namespace tvn::gui
