#pragma once
// A loopback discovery server for tests: UDP and TCP on 127.0.0.1, one port
// number for both (picked by the system), opening each question and sealing
// each answer with the transport's own message code. One log line per
// exchange: "udp QUESTION" or "tcp QUESTION". It runs on a thread of its own
// from construction to destruction.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dravel::test::net {

struct DiscoveryScript {
    std::string answer;
    std::int32_t status = 0;
    // Datagrams are read and logged but never answered.
    bool udpOff = false;
    // Nothing is answered at all.
    bool silent = false;
    // Sent as it stands in place of a sealed answer.
    std::vector<std::uint8_t> rawReply;
    // Over TCP the framed answer goes a byte at a time, one each interval,
    // until it is sent or the peer hangs up.
    std::chrono::milliseconds trickleInterval{0};
};

class DiscoveryResponder {
public:
    using LogSink = std::function<void(const std::string& line)>;

    explicit DiscoveryResponder(DiscoveryScript script, LogSink log = {});
    ~DiscoveryResponder();
    DiscoveryResponder(const DiscoveryResponder&) = delete;
    DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;

    bool ok() const { return port_ != 0; }
    std::uint16_t port() const { return port_; }
    void setScript(DiscoveryScript script);
    // The log lines so far, and the questions that arrived (opened or not).
    std::vector<std::string> exchanges() const;
    int requestCount() const { return requests_.load(); }

private:
    void run();
    void answerDatagram();
    void answerStream();
    // The reply to one received question, empty when none is to be sent.
    std::vector<std::uint8_t> reply(const std::uint8_t* bytes, std::size_t size, const char* transport);

    mutable std::mutex mutex_;
    DiscoveryScript script_;
    LogSink log_;
    std::vector<std::string> exchanges_;
    std::atomic<int> requests_{0};
    std::atomic<bool> stop_{false};
    int udp_ = -1;
    int tcp_ = -1;
    std::uint16_t port_ = 0;
    std::unique_ptr<std::thread> thread_;
};

} // namespace dravel::test::net
