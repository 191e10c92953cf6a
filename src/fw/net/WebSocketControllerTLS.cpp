// Built as C++17 with standalone asio, apart from the unity batches: the
// protocol library does not compile as C++20 yet.
#include "WebSocketControllerTLS.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "WebSocketTlsContext.h"
#include "WebSocket_local.h"
#include "dravel/fw/net/HttpCommonSettings.h"
#include "dravel/fw/net/TransUtil.h"
#include "dravel/fw/time/ThreadUtil.h"

namespace dravel::fw::net {
namespace {

constexpr std::uint32_t kPollIntervalMs = 40;
constexpr const char* kDebugProxy = "http://127.0.0.1:8888";
// An abnormal end: nothing of the closing handshake is waited for.
constexpr websocketpp::close::status::value kAbortStatus = 1006;
constexpr const char* kAbortReason = "dravel abort";

} // namespace

template <typename Config>
WebSocketControllerTLS<Config>::~WebSocketControllerTLS() = default;

template <typename Config>
bool WebSocketControllerTLS<Config>::isConnected()
{
    std::lock_guard guard(lock_);
    return connection_ != nullptr;
}

template <typename Config>
std::int32_t WebSocketControllerTLS<Config>::connect(const std::string& url)
{
    using namespace std::placeholders;
    try {
        // The connect and fail lines would write the URL, whose query
        // carries the live service's socket token; the frame, control and
        // message lines would write a line for every frame a server sends.
        client_.clear_access_channels(websocketpp::log::alevel::frame_header | websocketpp::log::alevel::frame_payload |
                                      websocketpp::log::alevel::control | websocketpp::log::alevel::message_header |
                                      websocketpp::log::alevel::message_payload | websocketpp::log::alevel::connect |
                                      websocketpp::log::alevel::fail);
        client_.init_asio();
        client_.set_tls_init_handler(std::bind(&WebSocketControllerTLS::onTlsInit, this, _1));
        client_.set_open_handler(std::bind(&WebSocketControllerTLS::onOpen, this, _1));
        client_.set_fail_handler(std::bind(&WebSocketControllerTLS::onFailOrClose, this, _1));
        client_.set_message_handler(std::bind(&WebSocketControllerTLS::onMessage, this, _1, _2));
        client_.set_ping_handler(std::bind(&WebSocketControllerTLS::onPing, this, _1, _2));
        client_.set_close_handler(std::bind(&WebSocketControllerTLS::onFailOrClose, this, _1));

        // The library asks for the TLS context while it makes the
        // connection, before the connection knows its URL.
        host_ = websocketpp::uri(url).get_host();
        std::error_code error;
        ConnectionPtr connection = client_.get_connection(url, error);
        if (error || connection == nullptr) return 0;
        {
            std::lock_guard guard(lock_);
            connection_ = connection;
        }
        HttpCommonSettings::ensureInstance();
        if (HttpCommonSettings::useDebugProxy()) connection->set_proxy(kDebugProxy);
        for (const auto& [name, value] : headers_) connection->append_header(name, value);
        client_.connect(connection);
    } catch (const std::exception& error) {
        webSocketReport("websocket init failed <%s>\n", error.what());
        return kWebSocketInitFailed;
    } catch (const std::error_code& error) {
        webSocketReport("websocket init failed <%s>\n", error.message().c_str());
        return kWebSocketInitFailed;
    } catch (...) {
        webSocketReport("websocket init failed\n");
        return kWebSocketInitFailed;
    }
    pollUntilStopped();
    return 0;
}

// Handlers run only here, under the transfer layer's handle mutex, so send
// and close (which take it too) never run beside them. The loop ends once
// close was called, or when the io context has stopped by itself (the
// connection ended and no work is left).
template <typename Config>
void WebSocketControllerTLS<Config>::pollUntilStopped()
{
    for (;;) {
        {
            std::lock_guard handles(trans::TransUtil::handleMutex());
            client_.poll();
            if (client_.stopped() || closeRequested()) return;
        }
        time::ThreadUtil::sleepMilliseconds(kPollIntervalMs);
    }
}

template <typename Config>
bool WebSocketControllerTLS<Config>::closeRequested()
{
    std::lock_guard guard(lock_);
    return closeRequested_;
}

template <typename Config>
void WebSocketControllerTLS<Config>::close()
{
    try {
        // The handle mutex first, as send: the library's connection is not
        // to be touched while the connection thread runs its handlers.
        std::lock_guard handles(trans::TransUtil::handleMutex());
        std::lock_guard guard(lock_);
        // Remembered for the polling loop: a close before the connection
        // exists, or after the server has ended it, must end the loop too.
        closeRequested_ = true;
        if (connection_ == nullptr) return;
        client_.stop();
        connection_->pause_reading();
        connection_->close(kAbortStatus, kAbortReason);
    } catch (...) {
        // Closing is best effort: the connection may be half gone already.
    }
}

template <typename Config>
std::int32_t WebSocketControllerTLS<Config>::send(const std::string& message)
{
    std::lock_guard handles(trans::TransUtil::handleMutex());
    std::lock_guard guard(lock_);
    if (connection_ == nullptr) return kWebSocketNotConnected;
    const std::error_code error = connection_->send(message, websocketpp::frame::opcode::text);
    return error ? kWebSocketSendFailed : 0;
}

// Messages that arrived before a failure or a close stay readable: only an
// empty queue without a connection is "not connected".
template <typename Config>
std::int32_t WebSocketControllerTLS<Config>::receive(std::string& message)
{
    std::lock_guard guard(lock_);
    if (messages_.empty()) return connection_ != nullptr ? 0 : kWebSocketNotConnected;
    message = std::move(messages_.front());
    messages_.pop_front();
    takeFromQueue(message);
    return 1;
}

template <typename Config>
std::int32_t WebSocketControllerTLS<Config>::receiveAll(std::vector<std::string>& messages)
{
    std::lock_guard guard(lock_);
    if (messages_.empty()) return connection_ != nullptr ? 0 : kWebSocketNotConnected;
    const auto count = static_cast<std::int32_t>(messages_.size());
    for (std::string& message : messages_) messages.push_back(std::move(message));
    messages_.clear();
    queuedBytes_ = 0;
    return count;
}

template <typename Config>
std::shared_ptr<asio::ssl::context> WebSocketControllerTLS<Config>::onTlsInit(websocketpp::connection_hdl)
{
    return makeVerifyingTlsContext(host_);
}

template <typename Config>
void WebSocketControllerTLS<Config>::onOpen(websocketpp::connection_hdl)
{
}

template <typename Config>
void WebSocketControllerTLS<Config>::onFailOrClose(websocketpp::connection_hdl)
{
    std::lock_guard guard(lock_);
    connection_.reset();
}

template <typename Config>
void WebSocketControllerTLS<Config>::onMessage(websocketpp::connection_hdl, MessagePtr message)
{
    pushMessage(std::move(message->get_raw_payload()));
}

// The protocol lets an endpoint leave pings unanswered while earlier pongs
// are still unsent; the line is written each time the bound is reached.
template <typename Config>
bool WebSocketControllerTLS<Config>::onPing(websocketpp::connection_hdl, std::string)
{
    std::lock_guard guard(lock_);
    if (connection_ == nullptr) return false;
    const std::size_t waiting = connection_->liveMessageBuffers();
    if (waiting < kWebSocketSendQueueFrames) {
        pingsUnanswered_ = false;
        return true;
    }
    if (!pingsUnanswered_) {
        pingsUnanswered_ = true;
        webSocketReport("websocket send queue full (%zu frames): pings unanswered\n", waiting);
    }
    return false;
}

// Runs in a handler, where the handle mutex is held already: the close goes
// to the connection directly.
template <typename Config>
void WebSocketControllerTLS<Config>::pushMessage(std::string payload)
{
    std::lock_guard guard(lock_);
    if (queueOverflowed_) return;
    websocketpp::close::status::value status = 0;
    if (messages_.size() >= kWebSocketQueueMessages) {
        status = websocketpp::close::status::policy_violation;
    } else if (payload.size() > kWebSocketQueueBytes - queuedBytes_) {
        status = websocketpp::close::status::message_too_big;
    }
    if (status == 0) {
        queuedBytes_ += payload.size();
        messages_.push_back(std::move(payload));
        return;
    }
    queueOverflowed_ = true;
    webSocketReport("websocket receive queue full (%zu messages, %zu bytes): closing with %d\n", messages_.size(),
                    queuedBytes_, static_cast<int>(status));
    if (connection_ == nullptr) return;
    std::error_code ignored;
    connection_->close(status, "receive queue full", ignored);
}

template <typename Config>
void WebSocketControllerTLS<Config>::takeFromQueue(const std::string& message)
{
    queuedBytes_ -= std::min(queuedBytes_, message.size());
}

template class WebSocketControllerTLS<tolvan_tls_client_base<tolvan_client_opt_normal>>;

std::unique_ptr<WebSocket::WebSocketControllerBase> makeTlsWebSocketController()
{
    return std::make_unique<TlsWebSocketController>();
}

} // namespace dravel::fw::net
