/*
 * Wraps one system socket, datagram or stream, over IPv4 or IPv6. The flags given to create fix
 * the kind, and the methods then work on the one descriptor in sock_, which is negative when
 * closed. Addresses are converted to the system's form just before a call and back after it.
 * Failures come back as codes instead of exceptions, and waiting is kept apart from receiving, so
 * a caller bounds a receive by calling waitReadable first or by using receiveFromPeer.
 */
#include "purchase/Socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <time.h>

#include <cerrno>

#include "SocketAddress_local.h"
#include "dravel/fw/util/ErrorCode.h"
#include "purchase/SocketStartup.h"

namespace tvnsock {

namespace ErrorCode = dravel::fw::util::ErrorCode;

// The pointer is set even when the system gives no socket; the object then holds a negative
// handle, so callers must check isOpen as well as the pointer.
std::shared_ptr<Socket> Socket::create(std::uint32_t flags)
{
    const int family = (flags & kFlagIpv6) != 0 ? AF_INET6 : AF_INET;
    const int type = (flags & kFlagTcp) != 0 ? SOCK_STREAM : SOCK_DGRAM;
    // Close-on-exec: a child started by the program must not keep the
    // library's connections open.
    const int handle = ::socket(family, type | SOCK_CLOEXEC, 0);
    return std::shared_ptr<Socket>(new Socket(handle, flags));
}

Socket::~Socket()
{
    close();
}

// May be called repeatedly, and the destructor calls it again.
void Socket::close()
{
    if (sock_ >= 0) {
        ::close(static_cast<int>(sock_));
        // Forgotten at once, because the system may give the same number to another file, which a
        // second close would then hit.
        sock_ = -1;
    }
}

// Binds to every local address of the socket's family; port 0 lets the system choose one, which
// getLocalAddress then tells.
int Socket::bind(std::uint16_t port)
{
    const int handle = static_cast<int>(sock_);
    // Has to be set before the bind to have an effect on it.
    const int reuse = 1;
    ::setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    // The family follows the creation flags, since a bind with the other family's address would
    // fail.
    const detail::SystemAddress any = detail::anyAddress((flags_ & kFlagIpv6) != 0, port);
    if (::bind(handle, any.get(), any.length) != 0) {
        return ErrorCode::fromLastError();
    }
    return 0;
}

// Binds to one local address and, unlike the overload above, does not set address reuse.
int Socket::bind(const Address& address, std::uint16_t port)
{
    if (sock_ < 0 || address.empty()) {
        return kErrorClosedOrEmpty;
    }
    const detail::SystemAddress local = detail::toSystemAddress(address, port);
    if (::bind(static_cast<int>(sock_), local.get(), local.length) != 0) {
        return ErrorCode::fromLastError();
    }
    return 0;
}

int Socket::connect(const Address& address, std::uint16_t port)
{
    if (sock_ < 0 || address.empty()) {
        return kErrorClosedOrEmpty;
    }
    const detail::SystemAddress target = detail::toSystemAddress(address, port);
    int result;
    // A signal can interrupt the call before it has an outcome, so EINTR alone does not count as a
    // failure.
    do {
        result = ::connect(static_cast<int>(sock_), target.get(), target.length);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Read before logging, because the log call may itself change errno.
        const int code = ErrorCode::fromLastError();
        logf("connect error = %d\n", code);
        return code;
    }
    return 0;
}

// Returns the number of bytes the system accepted, which on a stream can be less than length.
int Socket::send(const void* bytes, std::size_t length)
{
    if (sock_ < 0) {
        return kErrorClosedOrEmpty;
    }
    // A peer that has gone away must give an error, not end the process.
    const ssize_t sent = ::send(static_cast<int>(sock_), bytes, length, MSG_NOSIGNAL);
    if (sent < 0) {
        const int code = ErrorCode::fromLastError();
        logf("send error = %d\n", code);
        return code;
    }
    return static_cast<int>(sent);
}

int Socket::sendTo(const void* bytes, std::size_t length, const Address& address, std::uint16_t port)
{
    if (sock_ < 0 || address.empty()) {
        return kErrorClosedOrEmpty;
    }
    const detail::SystemAddress target = detail::toSystemAddress(address, port);
    const ssize_t sent = ::sendto(static_cast<int>(sock_), bytes, length, MSG_NOSIGNAL, target.get(), target.length);
    if (sent < 0) {
        const int code = ErrorCode::fromLastError();
        logf("sendto error = %d\n", code);
        return code;
    }
    return static_cast<int>(sent);
}

// Returns the byte count, with the sender in address and port. On a stream 0 means that the peer
// has closed; on a datagram socket it is an empty datagram.
int Socket::receiveFrom(void* buffer, std::size_t size, Address& address, std::uint16_t& port)
{
    if (sock_ < 0) {
        return kErrorClosedOrEmpty;
    }
    sockaddr_storage sender{};
    socklen_t senderLength = sizeof(sender);
    const ssize_t received =
        ::recvfrom(static_cast<int>(sock_), buffer, size, 0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
    // Taken before the address conversion and the logging, either of which could overwrite errno.
    const int code = received < 0 ? ErrorCode::fromLastError() : 0;
    detail::fromSystemAddress(reinterpret_cast<const sockaddr*>(&sender), address, port);
    if (received < 0) {
        logf("recvfrom error = %d\n", code);
        return code;
    }
    return static_cast<int>(received);
}

// Waits for a datagram from exactly this address and port. A dropped datagram has already been
// written into buffer, so its content counts only when the result is a byte count.
int Socket::receiveFromPeer(void* buffer, std::size_t size, const Address& peer, std::uint16_t port,
                            std::uint32_t timeoutMs)
{
    if (sock_ < 0 || peer.empty()) {
        return kErrorClosedOrEmpty;
    }
    constexpr std::int64_t kNanosecondsPerMillisecond = 1000 * 1000;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // One fixed end for the whole call, on a clock that changes of the system time do not move.
    // With 20 ms allowed, a stranger's datagram after 15 ms leaves 5 ms for the next wait. A
    // time-out of 0 returns at once without looking at the socket.
    const std::int64_t deadlineMs =
        static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / kNanosecondsPerMillisecond + timeoutMs;
    for (;;) {
        clock_gettime(CLOCK_MONOTONIC, &now);
        const std::int64_t nowMs =
            static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / kNanosecondsPerMillisecond;
        if (nowMs >= deadlineMs) {
            return kErrorTimedOut;
        }
        const int ready = waitReadable(static_cast<std::uint32_t>(deadlineMs - nowMs));
        if (ready != 0) {
            return ready;
        }
        Address sender;
        std::uint16_t senderPort = 0;
        const int received = receiveFrom(buffer, size, sender, senderPort);
        // An error is returned whoever the sender was, since no valid sender comes with it.
        if (received < 0 || (sender == peer && senderPort == port)) {
            return received;
        }
        // Someone else's datagram: drop it and keep waiting for the peer.
    }
}

// Returns 0 when a receive will not block, kErrorTimedOut when the time runs out, or another error
// code.
int Socket::waitReadable(std::uint32_t timeoutMs)
{
    if (sock_ < 0) {
        return kErrorClosedOrEmpty;
    }
    pollfd watched{};
    watched.fd = static_cast<int>(sock_);
    watched.events = POLLIN;
    timespec timeout{};
    // Split into seconds and nanoseconds: 2500 ms become 2 s and 500000000 ns.
    timeout.tv_sec = static_cast<time_t>(timeoutMs / 1000);
    timeout.tv_nsec = static_cast<long>(timeoutMs % 1000) * 1000 * 1000;
    const int ready = ::ppoll(&watched, 1, &timeout, nullptr);
    if (ready < 0) {
        // A failed wait (an interrupting signal included) is reported, never
        // retried here, so the caller's time-out cannot be stretched.
        return ErrorCode::fromLastError();
    }
    // A closed or failed connection also makes the poll return, so 0 does not promise data; the
    // receive that follows tells which it is.
    return ready == 0 ? kErrorTimedOut : 0;
}

// Tells the address and port the socket is bound to, useful after a bind to port 0. Both outputs
// stay untouched on failure.
int Socket::getLocalAddress(Address& address, std::uint16_t& port)
{
    sockaddr_storage own{};
    socklen_t ownLength = sizeof(own);
    if (::getsockname(static_cast<int>(sock_), reinterpret_cast<sockaddr*>(&own), &ownLength) != 0) {
        const int code = ErrorCode::fromLastError();
        logf("getsockname error = %d\n", code);
        return code;
    }
    detail::fromSystemAddress(reinterpret_cast<const sockaddr*>(&own), address, port);
    return 0;
}

} // namespace tvnsock
