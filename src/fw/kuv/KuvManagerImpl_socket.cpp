// The JSON-RPC connection: its URL, the connect thread, the keep-alive and
// the receive steps that handle one message, and a frame's share of them.
#include <chrono>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "dravel/fw/net/JsonUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvServiceJson.h"

namespace dravel::fw::kuv {
namespace {

// Added to elapsed_ in sendKeepAlive, so it is in the same unit.
constexpr float kHelloInterval = 30.0f;

} // namespace

std::string KuvManagerImpl::makeSocketUrl(const std::string& path) const
{
    return "wss://" + wshost_ + path + "?token=" + wstoken_ + "&" + "verify=" + nonce_;
}

// Stores the values for makeSocketUrl to read when a socket is created. Call it before openSocket
// or attachSocket; a URL that is already built does not change.
void KuvManagerImpl::setSocketCredentials(std::string token, std::string nonce)
{
    wstoken_ = std::move(token);
    nonce_ = std::move(nonce);
}

// A return of 0 means the connect thread has started, not that the connection is up; socketStatus
// tells how that went.
std::int32_t KuvManagerImpl::openSocket()
{
    closeSocket();
    websocket_ = std::make_unique<net::WebSocket>(makeSocketUrl("/"));
    try {
        websocket_->thread() = std::thread(&net::WebSocket::runConnection, websocket_.get());
    } catch (const std::system_error& error) {
        debugPrint("kuv: the connect thread did not start (%s)\n", error.what());
        // Dropping the object makes socketStatus and receiveSocketText answer kRpcNoConnection
        // again.
        websocket_.reset();
        return net::kWebSocketInitFailed;
    }
    return 0;
}

// No thread is started here, so closeSocket finds nothing to join for such a socket.
void KuvManagerImpl::attachSocket(std::unique_ptr<net::WebSocket::WebSocketControllerBase> controller)
{
    closeSocket();
    websocket_ = std::make_unique<net::WebSocket>(makeSocketUrl("/"), std::move(controller));
}

// The order matters: the thread runs on a raw pointer to the socket, so it is told to close, then
// joined, and only then is the object freed.
void KuvManagerImpl::closeSocket()
{
    if (!websocket_) return;
    websocket_->controller().close();
    if (websocket_->thread().joinable()) websocket_->thread().join();
    websocket_.reset();
}

std::int32_t KuvManagerImpl::socketStatus() const
{
    return websocket_ ? websocket_->result() : kRpcNoConnection;
}

std::int32_t KuvManagerImpl::receiveSocketText(std::string& text)
{
    return websocket_ ? websocket_->receive(text) : kRpcNoConnection;
}

// Moves one step per call. Armed at elapsed_ 100, hellotime_ is 130; the first call past 130 sets
// state 2, the next one sends HELLO, and the one after that arms the timer again.
void KuvManagerImpl::sendKeepAlive()
{
    if (!socketConnected()) return;
    switch (hellostate_) {
    case 0:
        hellotime_ = elapsed_ + kHelloInterval;
        hellostate_ = 1;
        break;
    case 1:
        if (elapsed_ > hellotime_) hellostate_ = 2;
        break;
    default:
        sendRequest(buildRequestText("HELLO", {}, newRequestId()), false, nullptr, {}, {});
        hellostate_ = 0;
        break;
    }
}

// Returns the receive result unchanged, so a text that is no JSON still counts as a received
// message. A message with a method is a notification even if it has an id too.
std::int32_t KuvManagerImpl::processSocketMessage()
{
    if (!websocket_) return kRpcNoConnection;
    sendKeepAlive();
    std::string text;
    const std::int32_t received = receiveSocketText(text);
    if (received < 1) return received;
    // Its size only: a message may be large and carries the players' texts.
    debugPrint("recv websocket: %zu bytes\n", text.size());
    nlohmann::json message;
    if (!parseServiceJson(text, message)) return received;
    const std::string method = net::JsonUtil::getString(&message, "method", "");
    if (!method.empty()) {
        const auto params = message.is_object() ? message.find("params") : message.end();
        // Without "params" the handler gets a JSON null.
        dispatchNotification(method, params != message.end() ? *params : nlohmann::json());
        return received;
    }
    const std::string id = net::JsonUtil::getString(&message, "id", "");
    if (!id.empty()) answerRequest(id, message);
    return received;
}

// The deadline is checked after a message, so one waiting message is handled even with a budget of
// zero, and the last may overrun it. A negative result replaces the count of those already
// handled.
std::int32_t KuvManagerImpl::processSocketMessages(std::chrono::steady_clock::duration budget)
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    std::int32_t handled = 0;
    for (;;) {
        const std::int32_t result = processSocketMessage();
        if (result <= 0) return result < 0 ? result : handled;
        ++handled;
        if (std::chrono::steady_clock::now() >= deadline) return handled;
    }
}

} // namespace dravel::fw::kuv
