#pragma once
// A secure WebSocket for text messages. The owner makes a WebSocket for a
// URL, starts a thread with runConnection as its body, sends and polls
// through the controller from its own thread, and ends it with close: once
// result() is no longer 0 the thread has ended and may be joined.
//
// The connection thread polls the library every 40 ms under the transfer
// layer's handle mutex (TransUtil::handleMutex), which send and close take
// too, so nothing the owner calls runs beside the library's handlers.
// Compiles as C++17 as well: the library's own files include it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace dravel::fw::net {

// Results of the controller, next to the transfer results of Http.
inline constexpr std::int32_t kWebSocketSendFailed = -20009;
inline constexpr std::int32_t kWebSocketNotConnected = -20010;
inline constexpr std::int32_t kWebSocketInitFailed = -20011;
// The connection thread's result when connect ended without an error.
inline constexpr std::int32_t kWebSocketConnectionEnded = -11017;
// Received messages wait for the owner in a queue of at most this many
// messages and bytes; a server that sends past either is cut off with close
// status 1008 (too many) or 1009 (too many bytes), and what it sends until
// the close is done is dropped.
inline constexpr std::size_t kWebSocketQueueMessages = 4096;
inline constexpr std::size_t kWebSocketQueueBytes = std::size_t{64} << 20;
// While this many frames wait to be sent (pongs among them), pings from the
// server go unanswered: a server that pings faster than it reads would
// otherwise fill the send queue without bound.
inline constexpr std::size_t kWebSocketSendQueueFrames = 1024;

class WebSocket {
public:
    class WebSocketControllerBase {
    public:
        virtual ~WebSocketControllerBase() = default;
        WebSocketControllerBase(const WebSocketControllerBase&) = delete;
        WebSocketControllerBase& operator=(const WebSocketControllerBase&) = delete;

        // True from the moment a connection exists (before the server has
        // answered) until a failure or a close from the server.
        virtual bool isConnected() = 0;
        // Stops the polling loop; errors are swallowed.
        virtual void close() = 0;
        // Runs the connection on the calling thread until close.
        virtual std::int32_t connect(const std::string& url) = 0;
        // Appends every queued message in arrival order; their count.
        virtual std::int32_t receiveAll(std::vector<std::string>& messages) = 0;
        // 1 with the oldest message moved into `message`, 0 when none is
        // queued (leaving `message` as it was).
        virtual std::int32_t receive(std::string& message) = 0;
        // One text message; 0, kWebSocketNotConnected or kWebSocketSendFailed.
        virtual std::int32_t send(const std::string& message) = 0;

        // A header of the opening handshake, sent in the order added. Only
        // before the connection thread starts.
        void addHeader(std::string name, std::string value)
        {
            headers_.emplace_back(std::move(name), std::move(value));
        }

    protected:
        WebSocketControllerBase() = default;

        std::vector<std::pair<std::string, std::string>> headers_;
        std::deque<std::string> messages_;
        // Guards messages_ and the derived controller's connection.
        std::mutex lock_;
    };

    explicit WebSocket(std::string url);
    // With a controller of the owner's own (a test's queue) in place of TLS.
    WebSocket(std::string url, std::unique_ptr<WebSocketControllerBase> controller);
    // Closes and joins a thread the owner left running.
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    bool isConnected() { return controller_->isConnected(); }
    std::int32_t receive(std::string& message) { return controller_->receive(message); }
    WebSocketControllerBase& controller() { return *controller_; }

    // The connection thread's body: connect's result when it is not 0,
    // else kWebSocketConnectionEnded, becomes result().
    void runConnection();
    // The owner puts the connection thread here.
    std::thread& thread() { return thread_; }
    const std::string& url() const { return url_; }
    // 0 while the connection thread runs.
    std::int32_t result() const { return result_.load(); }

private:
    std::unique_ptr<WebSocketControllerBase> controller_;
    std::thread thread_;
    std::string url_;
    std::atomic<std::int32_t> result_{0};
};

} // namespace dravel::fw::net
