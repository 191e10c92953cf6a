/*
 * Builds and parses two wire formats, the 64-byte packet header and the 16-byte long-part header,
 * and runs two UDP endpoints on loopback with them. The server's thread polls the command socket
 * and the log socket in turn, records what arrives under mutex_, tells the observer and then
 * acknowledges. The same mutex guards the player's last address, which serve() stores and
 * sendToPlayer() uses, so a packet from the player has to come in first. The direct client has no
 * thread and reads inside receive().
 */
#include "R2velFakeTool.h"

#include <algorithm>
#include <cstring>

namespace dravel::test {
namespace {

constexpr std::size_t kHeader = 64;
// Fits the 64 header bytes and 1024 of body, which is one full long part: 16 bytes of part header
// and 1008 of data.
constexpr std::size_t kMaxDatagram = 1088;

// Copies at most 16 bytes and writes no padding: the NULs come from the zero-filled vector that
// r2velDatagram() passes in.
void putField(std::vector<std::uint8_t>& out, std::size_t offset, const std::string& text)
{
    std::memcpy(out.data() + offset, text.data(), std::min<std::size_t>(text.size(), 16));
}

// High byte first: the shifts run 24, 16, 8, 0, so 1008 becomes 00 00 03 F0.
void putNumber(std::vector<std::uint8_t>& out, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

std::uint32_t getNumber(const std::uint8_t* in)
{
    return (std::uint32_t(in[0]) << 24) | (std::uint32_t(in[1]) << 16) | (std::uint32_t(in[2]) << 8) | in[3];
}

// Port 0 lets the system choose one. A socket that fails to open or bind is reported as null.
std::shared_ptr<tvnsock::Socket> boundLoopback(std::uint16_t port)
{
    auto socket = tvnsock::Socket::create(0);
    if (!socket->isOpen() || socket->bind(tvnsock::Address::ipv4Loopback(), port) != 0) {
        return nullptr;
    }
    return socket;
}

std::uint16_t portOf(tvnsock::Socket& socket)
{
    tvnsock::Address address;
    std::uint16_t port = 0;
    socket.getLocalAddress(address, port);
    return port;
}

} // namespace

std::string r2velDirectTag()
{
    // The length is given because the literal holds NULs: without it the string would end after 14
    // characters and differ from a parsed tag, which keeps all 16 bytes.
    return std::string("#R2VEL-DIRECT#\0\0", 16);
}

std::vector<std::uint8_t> r2velDatagram(const std::string& tag, const std::string& command, std::uint32_t sequence,
                                        const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> out(kHeader + body.size(), 0);
    putField(out, 0, tag);
    putField(out, 16, command);
    putNumber(out, 32, sequence);
    putNumber(out, 36, static_cast<std::uint32_t>(body.size()));
    std::copy(body.begin(), body.end(), out.begin() + kHeader);
    return out;
}

std::optional<R2velWirePacket> parseR2velDatagram(const std::uint8_t* bytes, std::size_t size)
{
    // The size test comes first: it keeps the read at offset 36 inside the buffer and size -
    // kHeader from wrapping below zero. With 70 bytes received, an announced body of 6 passes and
    // one of 7 is refused.
    if (size < kHeader || getNumber(bytes + 36) > size - kHeader) {
        return std::nullopt;
    }
    R2velWirePacket packet;
    packet.tag.assign(reinterpret_cast<const char*>(bytes), 16);
    // A command of 16 characters has no NUL, so the scan is bounded by the field's width.
    packet.command.assign(reinterpret_cast<const char*>(bytes + 16),
                          strnlen(reinterpret_cast<const char*>(bytes + 16), 16));
    packet.sequence = getNumber(bytes + 32);
    packet.body.assign(bytes + kHeader, bytes + kHeader + getNumber(bytes + 36));
    return packet;
}

std::vector<std::vector<std::uint8_t>> r2velLongParts(const std::vector<std::uint8_t>& data)
{
    constexpr std::size_t kPart = 1008;
    // Rounded up and at least one, so empty data still gives a part of length 0. 2500 bytes give
    // (2500 + 1007) / 1008 = 3 parts, of 1008, 1008 and 484 bytes.
    const std::size_t count = std::max<std::size_t>(1, (data.size() + kPart - 1) / kPart);
    std::vector<std::vector<std::uint8_t>> parts;
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t offset = index * kPart;
        const std::size_t length = std::min(kPart, data.size() - std::min(offset, data.size()));
        std::vector<std::uint8_t> part = {'#', 'L', '*', '&'};
        // Each pair is a value and its width in bytes, in wire order. With the four marker bytes
        // they make the 16 that parseR2velLongPart() expects before the data.
        for (const auto& field :
             {std::pair<std::size_t, int>{data.size(), 4}, {kPart, 2}, {count, 2}, {index, 2}, {length, 2}}) {
            for (int byte = 0; byte < field.second; ++byte) {
                part.push_back(static_cast<std::uint8_t>(field.first >> (8 * byte)));
            }
        }
        part.insert(part.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
                    data.begin() + static_cast<std::ptrdiff_t>(offset + length));
        parts.push_back(std::move(part));
    }
    return parts;
}

std::optional<R2velLongPart> parseR2velLongPart(const std::vector<std::uint8_t>& body)
{
    if (body.size() < 16 || std::memcmp(body.data(), "#L*&", 4) != 0) {
        return std::nullopt;
    }
    // Runs from the last byte down, so the first byte ends up lowest: F0 03 reads as 1008.
    const auto little = [&body](std::size_t offset, int bytes) {
        std::uint32_t value = 0;
        for (int byte = bytes - 1; byte >= 0; --byte) {
            value = (value << 8) | body[offset + static_cast<std::size_t>(byte)];
        }
        return value;
    };
    R2velLongPart part;
    part.total = little(4, 4);
    part.count = little(10, 2);
    part.index = little(12, 2);
    const std::uint32_t length = little(14, 2);
    if (16 + std::size_t(length) > body.size()) {
        return std::nullopt;
    }
    part.bytes.assign(body.begin() + 16, body.begin() + 16 + length);
    return part;
}

R2velFakeServer::R2velFakeServer(std::uint16_t commandPort)
{
    // A free pair: the log port is the command port + 1, as the player expects.
    for (int attempt = 0; attempt < 50 && command_ == nullptr; ++attempt) {
        auto command = boundLoopback(commandPort);
        if (!command) {
            break;
        }
        const std::uint16_t port = portOf(*command);
        // If the next port is taken, the command socket is released as this pass ends, and with
        // port 0 another pair is tried. A fixed port would only meet the same conflict again, so
        // that case gives up at once.
        if (auto log = boundLoopback(static_cast<std::uint16_t>(port + 1))) {
            command_ = std::move(command);
            log_ = std::move(log);
            commandPort_ = port;
        } else if (commandPort != 0) {
            break;
        }
    }
    // Started last, since serve() reads both socket pointers without the lock. When no pair was
    // bound there is no thread and ok() is false.
    if (command_) {
        thread_ = std::thread([this] { serve(); });
    }
}

R2velFakeServer::~R2velFakeServer()
{
    // The join has to come before the members are destroyed, as the thread uses the sockets, the
    // mutex and the observer.
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

// The observer runs with mutex_ held, and that mutex is not recursive: calling packets(),
// logLines(), sendToPlayer() or setObserver() from inside it would deadlock the server's thread.
void R2velFakeServer::setObserver(std::function<void(const R2velWirePacket*, const std::string*)> observer)
{
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

std::vector<R2velWirePacket> R2velFakeServer::packets() const
{
    std::lock_guard lock(mutex_);
    return packets_;
}

std::vector<std::string> R2velFakeServer::logLines() const
{
    std::lock_guard lock(mutex_);
    return logLines_;
}

void R2velFakeServer::sendToPlayer(const std::string& command, std::uint32_t sequence,
                                   const std::vector<std::uint8_t>& body)
{
    std::lock_guard lock(mutex_);
    std::string tag;
    // Takes the tag of the newest packet, so the command carries the one the player last used.
    for (auto it = packets_.rbegin(); it != packets_.rend() && tag.empty(); ++it) {
        tag = it->tag;
    }
    const std::vector<std::uint8_t> datagram = r2velDatagram(tag, command, sequence, body);
    command_->sendTo(datagram.data(), datagram.size(), player_, playerPort_);
}

bool R2velFakeServer::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) const
{
    // `done` runs without the lock, so it may call packets() or logLines(). It is asked before the
    // clock is read, so a timeout of 0 still gets one check.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void R2velFakeServer::serve()
{
    std::uint8_t buffer[kMaxDatagram];
    while (!stop_) {
        for (tvnsock::Socket* socket : {command_.get(), log_.get()}) {
            // Zero means readable. The short wait lets the loop take turns between the sockets and
            // notice stop_.
            if (socket->waitReadable(10) != 0) {
                continue;
            }
            tvnsock::Address source;
            std::uint16_t port = 0;
            const int received = socket->receiveFrom(buffer, sizeof buffer, source, port);
            if (received < 0) {
                continue;
            }
            std::lock_guard lock(mutex_);
            if (socket == log_.get()) {
                logLines_.emplace_back(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(received));
                if (observer_) {
                    observer_(nullptr, &logLines_.back());
                }
                continue;
            }
            std::optional<R2velWirePacket> packet = parseR2velDatagram(buffer, static_cast<std::size_t>(received));
            if (!packet) {
                continue;
            }
            packet->sourcePort = port;
            player_ = source;
            playerPort_ = port;
            // Recorded before the acknowledgement leaves, so a test that has seen the "_ack" finds
            // the packet in packets(). The observer's pointer leads into this vector, and a later
            // push_back may move the elements, so it must copy what it keeps.
            packets_.push_back(*packet);
            if (observer_) {
                observer_(&packets_.back(), nullptr);
            }
            // setAnswering(false) silences "_flush" alone; the other two are still acknowledged.
            const bool answers = packet->command == "_connected" || packet->command == "_ping" ||
                                 (packet->command == "_flush" && answering_);
            if (answers) {
                const std::vector<std::uint8_t> ack = r2velDatagram(packet->tag, "_ack", packet->sequence, {});
                command_->sendTo(ack.data(), ack.size(), source, port);
            }
        }
    }
}

R2velDirectClient::R2velDirectClient() : socket_(boundLoopback(0)) {}

void R2velDirectClient::send(std::uint16_t port, const std::vector<std::uint8_t>& datagram)
{
    socket_->sendTo(datagram.data(), datagram.size(), tvnsock::Address::ipv4Loopback(), port);
}

// A datagram that does not parse is dropped, and the wait goes on with the time left, not with a
// fresh timeout.
std::optional<R2velWirePacket> R2velDirectClient::receive(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::uint8_t buffer[kMaxDatagram];
    for (;;) {
        // At least one look, however short the time left.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Past the deadline `left` is negative, and the unsigned cast would turn -1 into
        // 4294967295; clamped to 0 it is a single look.
        if (socket_->waitReadable(static_cast<std::uint32_t>(std::max<std::int64_t>(left.count(), 0))) != 0) {
            return std::nullopt;
        }
        tvnsock::Address source;
        std::uint16_t port = 0;
        const int received = socket_->receiveFrom(buffer, sizeof buffer, source, port);
        if (received >= 0) {
            if (auto packet = parseR2velDatagram(buffer, static_cast<std::size_t>(received))) {
                packet->sourcePort = port;
                return packet;
            }
        }
    }
}

} // namespace dravel::test
