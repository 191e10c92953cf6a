// The session's transport: one socket of the worker, datagrams to one of five
// server ports, or a stream connection per answer with a 4-byte big-endian
// length before each packet. Every wait ends at an absolute deadline.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "dravel/fw/util/BigEndian.h"
#include "purchase/Client.h"
#include "ClientAnswers.h"
#include "Client_local.h"
#include "purchase/IPurchaseApplication.h"
#include "purchase/Socket.h"

namespace purchase {

namespace {

// The result on which sendRequest replaces the socket and tries again; other errors of a datagram
// send or a connect go straight back to the caller.
constexpr int kConnectionLost = -11093;
constexpr int kPortCount = 5;
// Waits are cut into slices so that an abort or a stop is seen soon.
constexpr std::int64_t kSliceMs = 20;

// Whole milliseconds left, cut toward zero: 999999 ns left count as 0, which the callers treat as
// expired. Negative once the deadline is well past.
std::int64_t remainingMs(std::int64_t deadlineNs)
{
    return (deadlineNs - monotonicNanoseconds()) / session::kNsPerMs;
}

} // namespace

// Only a real change of mode asks for a reconnect. The old socket stays until the next
// ensureConnected, which takes the flag and closes it.
void Client::setTcpMode(bool tcp)
{
    if (tcpMode_.exchange(tcp, std::memory_order_acq_rel) != tcp) {
        reconnectNeeded_.store(true, std::memory_order_release);
    }
}

// Zero, a negative number and NaN all fail the comparison and give a scale of 1.
void Client::setWaitScale(double scale)
{
    waitScale_.store(scale > 0 ? scale : 1.0, std::memory_order_release);
}

// The fraction is dropped: 1300 ms at a scale of 0.5 become 650.
std::uint32_t Client::scaledMs(std::uint32_t ms) const
{
    return static_cast<std::uint32_t>(ms * waitScale_.load(std::memory_order_acquire));
}

// Spreads requests over five neighbouring ports: a base of 9000 gives 9000 to 9004. The caller
// must pass the same port to sendRequest and awaitAnswer, or the datagram answer is dropped.
std::uint16_t Client::portForRequest()
{
    return static_cast<std::uint16_t>(portBase_.load(std::memory_order_acquire) + nextRandomId() % kPortCount);
}

// Hands out a shared pointer, so the socket object outlives a closeConnection that runs while the
// caller still uses it.
std::shared_ptr<tvnsock::Socket> Client::currentSocket()
{
    std::lock_guard lock(socketMutex_);
    return socket_;
}

// Takes socketMutex_ itself, as openSocket does, so callers must not hold it.
void Client::closeConnection()
{
    std::lock_guard lock(socketMutex_);
    if (socket_ == nullptr) {
        return;
    }
    // Closed explicitly, because other holders of the shared pointer could keep the object, and
    // with it the descriptor, alive after the reset.
    if (socket_->isOpen()) {
        socket_->close();
    }
    socket_.reset();
    connected_ = false;
    connectedPort_ = 0;
}

// Needs a server address, since its family decides between IPv4 and IPv6. An existing socket is
// kept and reported as success, so a change of mode needs closeConnection first.
int Client::openSocket()
{
    if (serverAddress_.empty()) {
        return kErrorNoSocket;
    }
    std::lock_guard lock(socketMutex_);
    if (socket_ != nullptr) {
        return 0;
    }
    std::uint32_t flags = tcpMode() ? tvnsock::Socket::kFlagTcp : 0;
    if (serverAddress_.family == tvnsock::Address::kFamilyIpv6) {
        flags |= tvnsock::Socket::kFlagIpv6;
    }
    std::shared_ptr<tvnsock::Socket> made = tvnsock::Socket::create(flags);
    // Checked before the assignment, so socket_ is never set to a socket that failed to open.
    if (made == nullptr || !made->isOpen()) {
        return kErrorNoSocket;
    }
    socket_ = std::move(made);
    return 0;
}

// Finds the server and opens a socket; a stream is connected only later, in sendRequest. The
// address is looked up while serverAddress_ is empty, which is the case at first, after a failed
// lookup and after stop has cleared it.
int Client::ensureConnected()
{
    // The exchange takes the request and clears it in one step, so a mode change arriving just
    // afterwards is kept for the next call.
    if (reconnectNeeded_.exchange(false, std::memory_order_acq_rel)) {
        closeConnection();
    }
    if (serverAddress_.empty()) {
        // Without an application there is no server to name.
        if (application_ == nullptr) {
            return kErrorHostUnknown;
        }
        char address[session::kAddressCapacity] = {};
        application_->getServerAddress(address, session::kAddressCapacity);
        const session::ServerName server = session::splitServerName(address);
        const std::string& host = server.host;
        const unsigned long port = server.port;
        portBase_.store(port != 0 ? static_cast<std::uint16_t>(port) : kDefaultPort, std::memory_order_release);
        if (tvnsock::chooseHostAddress(host, serverAddress_) < 0) {
            // Cleared so that the next call tries the lookup again instead of using a half-set
            // address.
            serverAddress_.clear();
            return kErrorHostUnknown;
        }
    }
    return openSocket();
}

// Returns the result of the last send, or an error. A lost connection replaces the socket and
// allows one more attempt, and a second loss is returned as it is. In stream mode the port matters
// only when a connection is made.
int Client::sendRequest(const std::uint8_t* packet, int length, std::uint16_t port)
{
    int result = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Fetched again for each attempt, because the previous one may have replaced the socket.
        const std::shared_ptr<tvnsock::Socket> socket = currentSocket();
        if (socket == nullptr) {
            return tvnsock::kErrorClosedOrEmpty;
        }
        if (!tcpMode()) {
            result = socket->sendTo(packet, static_cast<std::size_t>(length), serverAddress_, port);
            if (result != kConnectionLost) {
                return result;
            }
            closeConnection();
            openSocket();
            continue;
        }
        bool connected = false;
        {
            // The lock covers only the flag. Held across connect, which can block, it would also
            // stall currentSocket and closeConnection.
            std::lock_guard lock(socketMutex_);
            connected = connected_;
        }
        if (!connected) {
            result = socket->connect(serverAddress_, port);
            if (result == kConnectionLost) {
                log("reconnect socket\n");
                closeConnection();
                openSocket();
                continue;
            }
            if (result < 0) {
                log("connect error %d port = %d\n", result, port);
                return result;
            }
            std::lock_guard lock(socketMutex_);
            connected_ = true;
            connectedPort_ = port;
        }
        std::uint8_t prefix[4];
        // The length counts the packet without these four bytes: 300 is sent as 00 00 01 2C.
        dravel::fw::be::put32(prefix, static_cast<std::uint32_t>(length));
        result = socket->send(prefix, sizeof prefix);
        if (result == kConnectionLost) {
            closeConnection();
            openSocket();
            continue;
        }
        if (result < 0) {
            log("sendt error %d %d\n", result, errno);
            return result;
        }
        result = socket->send(packet, static_cast<std::size_t>(length));
        if (result >= 0) {
            return result;
        }
        if (result == kConnectionLost) {
            closeConnection();
            openSocket();
        }
    }
    return result;
}

// Returns the received byte count or an error. Each turn checks for an abort, a stop and the
// deadline, then waits at most one slice: with 50 ms left the waits are about 20, 20 and 10 ms.
int Client::awaitAnswer(std::uint8_t* buffer, std::uint16_t port, std::int64_t deadlineNs)
{
    for (;;) {
        if (abortRequested_.load(std::memory_order_acquire) || !isStarted()) {
            return kErrorAborted;
        }
        const std::int64_t left = remainingMs(deadlineNs);
        if (left <= 0) {
            return tvnsock::kErrorTimedOut;
        }
        // Looked up in every turn, so a connection closed meanwhile ends the wait with an error.
        const std::shared_ptr<tvnsock::Socket> socket = currentSocket();
        if (socket == nullptr) {
            return tvnsock::kErrorClosedOrEmpty;
        }
        const auto slice = static_cast<std::uint32_t>(std::min(left, kSliceMs));
        if (!tcpMode()) {
            // Only the server's address and the port the request went to
            // may answer; anyone else's datagram is dropped.
            const int received = socket->receiveFromPeer(buffer, kPacketMaxSize, serverAddress_, port, slice);
            if (received != tvnsock::kErrorTimedOut) {
                return received;
            }
            continue;
        }
        const int ready = socket->waitReadable(slice);
        if (ready == 0) {
            return receiveResponse(buffer, deadlineNs);
        }
        if (ready != tvnsock::kErrorTimedOut) {
            return ready;
        }
    }
}

// Reads the length prefix and then that many bytes into buffer, both against the same deadline.
// Returns the packet's length, 0 for an empty answer or a peer that closed, or an error.
int Client::receiveResponse(std::uint8_t* buffer, std::int64_t deadlineNs)
{
    const std::shared_ptr<tvnsock::Socket> socket = currentSocket();
    if (socket == nullptr || !socket->isOpen()) {
        log("recv ret %d\n", tvnsock::kErrorClosedOrEmpty);
        return tvnsock::kErrorClosedOrEmpty;
    }
    // Reads `count` bytes before the deadline; the last receive's result
    // when it falls short.
    const auto readFully = [&](std::uint8_t* out, std::size_t count) {
        std::size_t got = 0;
        // A stream may deliver the bytes in parts, the prefix as 1 and then 3 for example, so the
        // loop adds them up. Each wait gets only the time still left.
        while (got < count) {
            const std::int64_t left = remainingMs(deadlineNs);
            const int ready =
                left > 0 ? socket->waitReadable(static_cast<std::uint32_t>(left)) : tvnsock::kErrorTimedOut;
            if (ready != 0) {
                return ready;
            }
            tvnsock::Address sender;
            std::uint16_t senderPort = 0;
            const int part = socket->receiveFrom(out + got, count - got, sender, senderPort);
            if (part < 1) {
                return part;
            }
            got += static_cast<std::size_t>(part);
        }
        return static_cast<int>(got);
    };
    std::uint8_t prefix[4];
    int result = readFully(prefix, sizeof prefix);
    if (result >= 1) {
        const int length = session::streamAnswerLength(prefix);
        if (length < 0) {
            // Refused before anything of it is read.
            log("recv data size error %d/%d\n", static_cast<int>(dravel::fw::be::get32(prefix)),
                static_cast<int>(kPacketMaxSize));
            result = kErrorBadAnswer;
        } else {
            result = length == 0 ? 0 : readFully(buffer, static_cast<std::size_t>(length));
        }
    }
    // A refused length has already been logged with its numbers.
    if (result < 1 && result != kErrorBadAnswer) {
        log("recv ret %d\n", result);
    }
    // Every answer has a connection of its own.
    closeConnection();
    // The new socket is unconnected, so the next sendRequest connects again. This also holds after
    // an error: unread bytes of a broken answer cannot be taken for the next prefix.
    openSocket();
    return result;
}

} // namespace purchase
