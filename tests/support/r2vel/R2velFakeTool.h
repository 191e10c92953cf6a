#pragma once
// A stand-in for the desktop debug tool and its bridge server, over UDP on
// 127.0.0.1, for the bridge's tests and the dbt_probe tool. Packets are
// written and read byte by byte here, not with the player's packet type, so
// a fault in that type shows instead of cancelling out.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "purchase/Socket.h"

namespace dravel::test {

// "#R2VEL-DIRECT#" and two NULs.
std::string r2velDirectTag();

struct R2velWirePacket {
    std::string tag; // all 16 bytes
    std::string command;
    std::uint32_t sequence = 0;
    std::vector<std::uint8_t> body;
    std::uint16_t sourcePort = 0;
};

// 64 header bytes (tag and command NUL-padded, big-endian numbers) and the body.
std::vector<std::uint8_t> r2velDatagram(const std::string& tag, const std::string& command, std::uint32_t sequence,
                                        const std::vector<std::uint8_t>& body);
// Null unless the bytes hold a header and the whole announced body.
std::optional<R2velWirePacket> parseR2velDatagram(const std::uint8_t* bytes, std::size_t size);

// A long message's parts as the tool frames them: "#L*&", then little-endian
// total (4 bytes), part size 1008, part count, part index and part length
// (2 bytes each), then the part's bytes.
std::vector<std::vector<std::uint8_t>> r2velLongParts(const std::vector<std::uint8_t>& data);
struct R2velLongPart {
    std::uint32_t total = 0;
    std::uint32_t count = 0;
    std::uint32_t index = 0;
    std::vector<std::uint8_t> bytes;
};
// Null unless `body` holds the part header and the announced bytes.
std::optional<R2velLongPart> parseR2velLongPart(const std::vector<std::uint8_t>& body);

// The bridge server: a command socket and a log socket on the next port.
// Its thread answers "_flush" (while answering), "_connected" and "_ping"
// with "_ack" of the same sequence and tag, and records what came in.
class R2velFakeServer {
public:
    // `commandPort` 0 picks a free pair of ports.
    explicit R2velFakeServer(std::uint16_t commandPort = 0);
    ~R2velFakeServer();
    R2velFakeServer(const R2velFakeServer&) = delete;
    R2velFakeServer& operator=(const R2velFakeServer&) = delete;

    bool ok() const { return command_ != nullptr; }
    std::uint16_t commandPort() const { return commandPort_; }
    std::uint16_t logPort() const { return commandPort_ + 1; }
    void setAnswering(bool answering) { answering_ = answering; }
    // Called on the server's thread for every packet and every log line.
    void setObserver(std::function<void(const R2velWirePacket*, const std::string* logLine)> observer);

    std::vector<R2velWirePacket> packets() const;
    std::vector<std::string> logLines() const;
    // Sends a command to the player's relayed socket (the last source seen).
    void sendToPlayer(const std::string& command, std::uint32_t sequence, const std::vector<std::uint8_t>& body = {});
    // Polls `done` every few milliseconds until it holds or `timeout` passes.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) const;

private:
    void serve();

    std::shared_ptr<tvnsock::Socket> command_;
    std::shared_ptr<tvnsock::Socket> log_;
    std::uint16_t commandPort_ = 0;
    std::atomic<bool> answering_{true};
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<R2velWirePacket> packets_;
    std::vector<std::string> logLines_;
    tvnsock::Address player_;
    std::uint16_t playerPort_ = 0;
    std::function<void(const R2velWirePacket*, const std::string*)> observer_;
    std::thread thread_;
};

// The tool's side of the direct path: one socket that sends to the player's
// direct port and reads what comes back.
class R2velDirectClient {
public:
    R2velDirectClient();
    void send(std::uint16_t port, const std::vector<std::uint8_t>& datagram);
    // The next whole packet within `timeout`, or none.
    std::optional<R2velWirePacket> receive(std::chrono::milliseconds timeout);

private:
    std::shared_ptr<tvnsock::Socket> socket_;
};

} // namespace dravel::test
