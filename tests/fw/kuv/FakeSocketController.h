#pragma once
// A WebSocket controller without a network: the test queues the texts the
// client will receive and reads back what it sent.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "KuvRoomClient.h"
#include "dravel/fw/net/WebSocket.h"

namespace dravel::test {

class FakeSocketController final : public fw::net::WebSocket::WebSocketControllerBase {
public:
    bool isConnected() override { return connected; }
    void close() override { connected = false; }
    std::int32_t connect(const std::string&) override { return 0; }
    std::int32_t receiveAll(std::vector<std::string>& messages) override
    {
        const auto count = static_cast<std::int32_t>(messages_.size());
        messages.insert(messages.end(), messages_.begin(), messages_.end());
        messages_.clear();
        return count;
    }
    std::int32_t receive(std::string& message) override
    {
        if (receiveResult < 0) return receiveResult;
        if (messages_.empty()) return 0;
        message = std::move(messages_.front());
        messages_.pop_front();
        return 1;
    }
    std::int32_t send(const std::string& message) override
    {
        if (sendResult < 0) return sendResult;
        sent.push_back(message);
        return 0;
    }

    void push(std::string text) { messages_.push_back(std::move(text)); }
    std::size_t queued() const { return messages_.size(); }

    bool connected = true;
    std::int32_t sendResult = 0;
    std::int32_t receiveResult = 0;
    std::vector<std::string> sent;
};

// A signed-in client with a fake connection attached.
class KuvSocketClient : public KuvRoomClient {
public:
    KuvSocketClient()
    {
        auto controller = std::make_unique<FakeSocketController>();
        socket_ = controller.get();
        client().attachSocket(std::move(controller));
    }

    FakeSocketController& socket() { return *socket_; }

    // The last sent request as JSON.
    nlohmann::json lastSent() const { return nlohmann::json::parse(socket_->sent.back()); }

    // Queues `answer` (a JSON object's members as text) for the last sent
    // request and processes it.
    std::int32_t answerLast(const std::string& members)
    {
        socket_->push(R"({"jsonrpc":"2.0","id":")" + lastSent()["id"].get<std::string>() + "\"," + members + "}");
        return client().processSocketMessage();
    }

    // Queues a notification and processes it.
    std::int32_t notify(const std::string& method, const std::string& params)
    {
        socket_->push(R"({"jsonrpc":"2.0","method":")" + method + R"(","params":)" + params + "}");
        return client().processSocketMessage();
    }

private:
    FakeSocketController* socket_ = nullptr;
};

} // namespace dravel::test
