#pragma once
// A second AMQP client over TLS for the message-queue tests: it stands for
// the service on the other side of a queue (declares a queue of its own,
// publishes, receives) and tells whether a broker is up. Peer and name are
// verified against the authority the broker's certificate was made by.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <amqp.h>

namespace dravel::test {

class AmqpPeer {
public:
    AmqpPeer() = default;
    ~AmqpPeer();
    AmqpPeer(const AmqpPeer&) = delete;
    AmqpPeer& operator=(const AmqpPeer&) = delete;

    // Logs in to 127.0.0.1:`port`; false, with error(), when it cannot.
    bool connect(std::uint16_t port, const std::string& caFile, const std::string& user, const std::string& password,
                 const std::string& vhost);
    // A queue of the broker's naming, only this peer's, bound to `exchange`
    // with `key` and consumed; its name.
    std::string bindQueue(const std::string& exchange, const std::string& key);
    // A direct exchange made or taken away on the peer's vhost.
    bool declareExchange(const std::string& exchange);
    bool deleteExchange(const std::string& exchange);
    bool publish(const std::string& exchange, const std::string& key, const std::string& text);
    // The next message of the consumed queue, or nothing after `wait`.
    std::optional<std::string> receive(std::chrono::milliseconds wait);
    // Consumers of `queue` (which must exist), -1 when it cannot tell.
    int consumerCount(const std::string& queue);

    const std::string& error() const { return error_; }

private:
    bool checkReply(const char* step);

    amqp_connection_state_t connection_ = nullptr;
    std::string error_;
};

} // namespace dravel::test
