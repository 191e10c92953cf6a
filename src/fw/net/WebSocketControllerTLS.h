#pragma once
// The WebSocket controller over the protocol library's asio TLS client.
// Only the library's own C++17 files include this header
// (WebSocketControllerTLS.cpp); everyone else sees the controller base
// of WebSocket.h.
#include <memory>
#include <string>
#include <vector>

#include <websocketpp/client.hpp>
#include <websocketpp/config/asio_client.hpp>
#include <websocketpp/message_buffer/alloc.hpp>
#include <websocketpp/message_buffer/message.hpp>

#include "WebSocketBufferCount.h"
#include "dravel/fw/net/WebSocket.h"

namespace dravel::fw::net {

// The library's TLS client defaults: time limits of the handshake and the
// close, message size limit, log channels; message buffers counted per
// connection.
struct tolvan_client_opt_normal {
    static const std::size_t max_message_size = websocketpp::config::asio_tls_client::max_message_size;
};

template <typename Options>
struct tolvan_tls_client_base : websocketpp::config::asio_tls_client {
    static const std::size_t max_message_size = Options::max_message_size;
    using message_type = websocketpp::message_buffer::message<WebSocketCountingManager>;
    using con_msg_manager_type = WebSocketCountingManager<message_type>;
    using endpoint_msg_manager_type = websocketpp::message_buffer::alloc::endpoint_msg_manager<con_msg_manager_type>;
    using connection_base = WebSocketCountedConnection;
};

template <typename Config>
class WebSocketControllerTLS final : public WebSocket::WebSocketControllerBase {
public:
    using Client = websocketpp::client<Config>;
    using ConnectionPtr = typename Client::connection_ptr;
    using MessagePtr = typename Config::message_type::ptr;

    WebSocketControllerTLS() = default;
    ~WebSocketControllerTLS() override;

    bool isConnected() override;
    void close() override;
    std::int32_t connect(const std::string& url) override;
    std::int32_t receiveAll(std::vector<std::string>& messages) override;
    std::int32_t receive(std::string& message) override;
    std::int32_t send(const std::string& message) override;

private:
    std::shared_ptr<asio::ssl::context> onTlsInit(websocketpp::connection_hdl handle);
    void onOpen(websocketpp::connection_hdl handle);
    void onFailOrClose(websocketpp::connection_hdl handle);
    void onMessage(websocketpp::connection_hdl handle, MessagePtr message);
    // Whether to answer a ping: not while the send queue is full.
    bool onPing(websocketpp::connection_hdl handle, std::string payload);
    // Under lock_: queues the payload, or closes the connection once the
    // queue's bounds would be passed.
    void pushMessage(std::string payload);
    void takeFromQueue(const std::string& message);
    void pollUntilStopped();
    bool closeRequested();

    // Declared before the connection, so that the connection is released
    // first and the endpoint after it.
    Client client_;
    ConnectionPtr connection_;
    // The URL's host, which the peer's certificate must name.
    std::string host_;
    bool closeRequested_ = false; // guarded by lock_
    // The payload bytes in messages_, and whether the queue's bounds closed
    // the connection; guarded by lock_.
    std::size_t queuedBytes_ = 0;
    bool queueOverflowed_ = false;
    // Pings go unanswered from the moment the send queue is full until it
    // has room again; guarded by lock_.
    bool pingsUnanswered_ = false;
};

using TlsWebSocketController = WebSocketControllerTLS<tolvan_tls_client_base<tolvan_client_opt_normal>>;

} // namespace dravel::fw::net
