#pragma once
// One AMQP 0-9-1 connection over TLS (librabbitmq), used only by the
// message-queue client's thread: open and log in, declare, bind and consume
// the queue, publish, wait for a message, close. A step that fails leaves
// why in error(): the broker's own words when it answered, the library's
// or the TLS verification's otherwise, never the password.
#include <chrono>
#include <string>

#include <amqp.h>

#include "dravel/fw/net/AmqpClient.h"

namespace dravel::fw::net {

class AmqpSession {
public:
    explicit AmqpSession(const AmqpSettings& settings);
    // Closes politely what is still open.
    ~AmqpSession();
    AmqpSession(const AmqpSession&) = delete;
    AmqpSession& operator=(const AmqpSession&) = delete;

    // TLS to host and port (the peer and its name verified against the
    // authorities of the HTTP transport), the login and channel 1.
    bool open();
    // The queue declared, bound to the exchange with the routing key, and
    // consumed with automatic acknowledgement.
    bool consume();
    bool publish(const std::string& text);
    // 1 with a message's body, 0 when none came within `wait`, -1 failed.
    int receive(std::string& body, std::chrono::milliseconds wait);
    void close();

    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& step, const std::string& why);
    bool checkReply(const char* step);
    std::string replyText(const amqp_rpc_reply_t& reply);
    int takeFrame(std::chrono::milliseconds wait);

    const AmqpSettings& settings_;
    amqp_connection_state_t connection_ = nullptr;
    // The login succeeded and nothing closed the connection since.
    bool open_ = false;
    bool channel_ = false;
    std::string error_;
};

} // namespace dravel::fw::net
