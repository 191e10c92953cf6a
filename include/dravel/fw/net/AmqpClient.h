#pragma once
// The message-queue client that the live-service client's matching queue
// talks through: one AMQP 0-9-1 connection over TLS, run on a thread of its
// own. It declares the settings' queue, binds it to the exchange with the
// routing key and consumes it, and publishes the texts handed to it on the
// exchange with the same key. What it receives, and the failure that ends
// it, waits until deliverEvents hands it to the handler on the calling
// thread. A failed connection is not made again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace dravel::fw::net {

struct AmqpSettings {
    // The login defaults to the settings `kuv_mq_user` and `kuv_mq_password`
    // (both empty when not set).
    AmqpSettings();

    std::string host = "localhost";
    std::string vhost = "/";
    std::string user;
    std::string password;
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
    using Event = std::int32_t;
    // A received message's body as text.
    static constexpr Event kEventMessage = 1;
    // The connection could not be made or was lost: why, in the broker's
    // words where it gave any. Nothing is received or published after it.
    static constexpr Event kEventFailed = 2;
    using EventHandler = std::function<void(Event, const std::string&)>;

    // Starts connecting at once, on the client's thread.
    AmqpClient(const AmqpSettings& settings, const EventHandler& handler);
    // Publishes what still waits, closes the connection and ends the thread;
    // events not yet delivered are dropped.
    ~AmqpClient();
    AmqpClient(const AmqpClient&) = delete;
    AmqpClient& operator=(const AmqpClient&) = delete;

    // Queues `text` for the connection; dropped once the connection failed.
    void publish(const std::string& text);
    // Hands the events received since the last call to the handler, in
    // order, on the calling thread. The handler may delete the client: the
    // events after that are dropped.
    void deliverEvents();
    // Events received and not yet delivered.
    std::size_t waitingEvents() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    EventHandler handler_;
    std::thread thread_;
};

} // namespace dravel::fw::net
