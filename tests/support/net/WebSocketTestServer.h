#pragma once
// A secure WebSocket server on 127.0.0.1 with an ephemeral port, for tests of
// the WebSocket client. Each path follows a script: messages sent once the
// handshake is done, an echo of every message, a close from the server after
// its greeting, or a refused handshake. Unknown paths echo. The headers of
// every opening handshake are recorded. The server's file builds as C++17
// with the protocol library; this header is plain C++.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dravel::test {

class HttpTestCertificate;

struct WebSocketTestScript {
    std::vector<std::string> greeting;
    bool echo = true;
    bool closeAfterGreeting = false; // status 1000, after the greeting
    bool refuse = false;             // the handshake is answered 403
    // Asked with the opening request's resource (path and query); false
    // answers the handshake 403. Called on the server's thread.
    std::function<bool(const std::string& resource)> accept;
    // Set: the texts sent back for each message, in place of the echo.
    // Called on the server's thread.
    std::function<std::vector<std::string>(const std::string& message)> answer;
    // Once the handshake is done, before the greeting: this many pings, then
    // this many text messages of floodBytes bytes each, as fast as the
    // server can queue them.
    int floodPings = 0;
    int floodMessages = 0;
    std::size_t floodBytes = 0;
};

class WebSocketTestServer {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    explicit WebSocketTestServer(const HttpTestCertificate& certificate);
    ~WebSocketTestServer();
    WebSocketTestServer(const WebSocketTestServer&) = delete;
    WebSocketTestServer& operator=(const WebSocketTestServer&) = delete;

    // `path` without its query, e.g. "/greet".
    void setScript(const std::string& path, WebSocketTestScript script);
    int port() const;
    // "wss://127.0.0.1:PORT" followed by `path`.
    std::string url(std::string_view path) const;
    // The opening request's headers of each handshake, in arrival order.
    std::vector<Headers> handshakes() const;
    // Connections whose handshake the server completed.
    int opened() const;
    // The close status each client of `path` sent, in the order its
    // connections ended (1005 when the client sent none).
    std::vector<int> closeCodes(const std::string& path) const;
    // The pongs clients of `path` sent, all connections together.
    int pongs(const std::string& path) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace dravel::test
