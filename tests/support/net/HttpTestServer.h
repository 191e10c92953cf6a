#pragma once
// A scripted HTTP and HTTPS server on 127.0.0.1 with an ephemeral port, for
// tests of the transport: a handler answers each request (status, headers,
// a sized or chunked body, a trickle, a stall, an abrupt close; a HEAD
// answer keeps its Content-Length and sends no body) and every
// request is recorded. Nothing leaves the loopback; every wait ends when the
// server stops.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dravel::test {

class HttpTestCertificate;

struct HttpTestRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers; // names as sent
    std::string body;                                         // chunked bodies decoded

    // The first header of that name (any case), or empty.
    std::string header(std::string_view name) const;
};

struct HttpTestResponse {
    using Headers = std::vector<std::pair<std::string, std::string>>;

    int status = 200;
    std::string reason = "OK";
    Headers headers;
    std::string body;
    // Content-Length unless chunked; chunked sends pieces of chunkSize.
    bool chunked = false;
    std::size_t chunkSize = 4096;
    // Waits this long after reading the request before answering.
    std::chrono::milliseconds stall{0};
    // Sends the body in pieces of trickleBytes, one every trickleInterval.
    std::size_t trickleBytes = 0;
    std::chrono::milliseconds trickleInterval{0};
    // Closes the connection (with a reset) after this many body bytes.
    std::size_t closeAfterBodyBytes = static_cast<std::size_t>(-1);
    // The body is sent this many times over: a long answer the server need
    // not hold.
    std::size_t repeat = 1;
    // Sent as the Content-Length in place of the true one (not chunked).
    std::string announcedLength;
};

struct HttpTestServerOptions {
    // TLS with this certificate; plain HTTP when null.
    const HttpTestCertificate* certificate = nullptr;
    // Waits this long after accepting a connection before the handshake.
    std::chrono::milliseconds stallBeforeHandshake{0};
};

class HttpTestServer {
public:
    using Handler = std::function<HttpTestResponse(const HttpTestRequest&)>;

    explicit HttpTestServer(Handler handler, HttpTestServerOptions options = {});
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const;
    // "http://127.0.0.1:PORT" (or https) followed by `path`.
    std::string url(std::string_view path) const;
    std::vector<HttpTestRequest> requests() const;
    // Connections accepted so far.
    int connections() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace dravel::test
