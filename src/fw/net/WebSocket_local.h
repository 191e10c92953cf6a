#pragma once
// What the WebSocket's files share: the controller factory (its body lives in
// the protocol library's C++17 file) and the client's debug report.
#include <memory>

#include "dravel/fw/net/WebSocket.h"

namespace dravel::fw::net {

std::unique_ptr<WebSocket::WebSocketControllerBase> makeTlsWebSocketController();

// Formats into 1,024 bytes (longer text is cut) and writes the text to the
// engine log at debug level, line by line.
void webSocketReport(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace dravel::fw::net
