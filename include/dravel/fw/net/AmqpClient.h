#pragma once
// The message-queue client that the live-service client's matching queue
// talks through. This build carries no message-queue transport: the client
// opens no connection, keeps neither the settings nor the handler, publishes
// nothing and raises no event, so the matching announcements reach nobody.
#include <cstdint>
#include <functional>
#include <string>

namespace dravel::fw::net {

struct AmqpSettings {
    std::string host = "localhost";
    std::string vhost = "/";
    std::string user = "guest";
    std::string password = "guest";
    std::string extra;
    std::uint16_t port = 5671;
    std::int32_t frameMax = 131072;
    std::int32_t heartbeat = 60;
    std::string queue;
    std::string exchange;
    std::string routingKey;
};

class AmqpClient {
public:
    // Kind 1 delivers a received message's body as text.
    using Event = std::int32_t;
    static constexpr Event kEventMessage = 1;
    using EventHandler = std::function<void(Event, const std::string&)>;

    AmqpClient(const AmqpSettings&, const EventHandler&) {}
    AmqpClient(const AmqpClient&) = delete;
    AmqpClient& operator=(const AmqpClient&) = delete;

    void publish(const std::string&) {}
};

} // namespace dravel::fw::net
