#include "dravel/fw/net/WebSocket.h"

#include <cstdarg>
#include <cstdio>

#include "WebSocket_local.h"
#include "dravel/fw/platform/ThreadName.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::net {

WebSocket::WebSocket(std::string url) : controller_(makeTlsWebSocketController()), url_(std::move(url)) {}

WebSocket::WebSocket(std::string url, std::unique_ptr<WebSocketControllerBase> controller)
    : controller_(std::move(controller)), url_(std::move(url))
{
}

WebSocket::~WebSocket()
{
    // A joinable thread left behind would end the process; close makes the
    // connection thread return within one poll.
    if (thread_.joinable()) {
        controller_->close();
        thread_.join();
    }
}

void WebSocket::runConnection()
{
    platform::setThreadName("dravel.websocket.exec");
    const std::int32_t result = controller_->connect(url_);
    result_.store(result != 0 ? result : kWebSocketConnectionEnded);
}

void webSocketReport(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts and always writes the terminating zero.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    LogOutput::printLongText(text);
}

} // namespace dravel::fw::net
