#pragma once
// Counts a connection's live message buffers: the frames waiting in its send
// queue and the one or two being read or written. The library's buffered
// amount counts payload bytes only, so pongs of empty pings would not show
// there. Only the protocol library's C++17 files include this header.
#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>

#include <websocketpp/frame.hpp>

namespace dravel::fw::net {

using WebSocketBufferCounter = std::shared_ptr<std::atomic<std::size_t>>;

// The counter a connection's base made last on this thread, for the message
// manager the connection makes right after it.
inline WebSocketBufferCounter& pendingWebSocketBufferCounter()
{
    thread_local WebSocketBufferCounter pending;
    return pending;
}

// The library's connection derives from this: a base is made before the
// connection's members, so the message manager among them finds the counter
// the connection reads.
class WebSocketCountedConnection {
public:
    WebSocketCountedConnection() : counter_(std::make_shared<std::atomic<std::size_t>>(0))
    {
        pendingWebSocketBufferCounter() = counter_;
    }

    std::size_t liveMessageBuffers() const { return counter_->load(); }

private:
    WebSocketBufferCounter counter_;
};

// The library's per-connection allocator with each buffer counted while it
// lives. The counter is shared, so buffers that outlive their manager (or
// their connection) still find it.
template <typename Message>
class WebSocketCountingManager : public std::enable_shared_from_this<WebSocketCountingManager<Message>> {
public:
    using type = WebSocketCountingManager<Message>;
    using ptr = std::shared_ptr<type>;
    using weak_ptr = std::weak_ptr<type>;
    using message_ptr = typename Message::ptr;

    // A manager made outside a connection (the endpoint's) counts for no one.
    WebSocketCountingManager() : counter_(std::exchange(pendingWebSocketBufferCounter(), nullptr))
    {
        if (counter_ == nullptr) counter_ = std::make_shared<std::atomic<std::size_t>>(0);
    }

    message_ptr get_message() { return counted(new Message(this->shared_from_this())); }
    message_ptr get_message(websocketpp::frame::opcode::value op, std::size_t size)
    {
        return counted(new Message(this->shared_from_this(), op, size));
    }
    bool recycle(Message*) { return false; }

private:
    message_ptr counted(Message* message)
    {
        ++*counter_;
        return message_ptr(message, [counter = counter_](Message* buffer) {
            --*counter;
            delete buffer;
        });
    }

    WebSocketBufferCounter counter_;
};

} // namespace dravel::fw::net
