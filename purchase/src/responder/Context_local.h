#pragma once
// What the context's query, worker and exchange share.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "purchase/Address.h"
#include "purchase/Socket.h"
#include "responder/Context.h"
#include "responder/Message.h"

namespace responder {

// A ring of 16 slots that holds 15 messages: a push onto a full ring is
// dropped without notice.
struct MessageQueue {
    static constexpr std::uint16_t kSlots = 16;

    std::uint16_t read = 0;
    std::uint16_t write = 0;
    std::uint16_t count = 0;
    Message slots[kSlots];

    bool empty() const { return read == write; }
    bool full() const { return (write + 1) % kSlots == read; }
    void clear() { read = write = count = 0; }
    void push(const Message& message);
    void pop(Message& message);
};

struct Context::State {
    char host[kHostBytes] = {};
    std::uint16_t portlow = 0;
    std::uint16_t porthigh = 0;

    std::mutex requestLock;
    std::mutex answerLock;
    std::mutex wakeLock;
    std::condition_variable wake;
    std::int32_t wakeCount = 0;
    std::thread worker;

    // Main thread only.
    std::int32_t queryStep = 0;
    std::int32_t retryCount = 0;
    std::int32_t lastError = 0;
    std::int64_t retryStart = 0;

    // Set by the main thread, read by the worker.
    std::atomic<bool> stop{false};
    std::atomic<bool> tcp{false};
    std::atomic<bool> reconnect{false};

    // Worker only.
    bool connected = false;
    std::uint16_t connectedPort = 0;
    tvnsock::Address server;
    std::shared_ptr<tvnsock::Socket> socket;

    MessageQueue requests;
    MessageQueue answers;

    void runWorker();
    // One request, sealed in place; 0 once its answer is queued, else the code.
    int exchange(Message& request);
    int sendStep(const Message& request, std::uint32_t length, std::uint16_t port);
    int receiveStep(Message& answer, std::uint16_t port);
    // The framed answer of a TCP exchange, whole by `deadlineNs` (steadyNs).
    int receiveStream(Message& answer, std::int64_t deadlineNs);
    void closeSocket();
    void rebuildSocket();
    std::uint16_t nextPort() const;
};

// The 600 ms answer wait and the 101 ms retry pause, scaled for tests.
std::uint32_t answerWaitMs();
std::int64_t retryPauseNs();
std::int64_t steadyNs();

} // namespace responder
