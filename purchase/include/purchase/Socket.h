#pragma once
// The library's thin socket layer: blocking TCP and UDP over IPv4 and IPv6.
// Failures come back as the framework's negative error codes and are logged
// through the start-up record's callback (SocketStartup.h).
//
// Datagrams from strangers: a UDP user that talks to one peer connects the
// socket to it (connect), after which the system drops datagrams from any
// other sender; a UDP user that cannot connect (it learns the peer later)
// receives with receiveFromPeer, which discards other senders' datagrams.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "purchase/Address.h"

namespace tvnsock {

// The socket is closed or has no valid handle, or the address is empty.
inline constexpr int kErrorClosedOrEmpty = -11035;
// A wait ran out before data arrived.
inline constexpr int kErrorTimedOut = -11403;
// The host name did not resolve to any IPv4 or IPv6 address.
inline constexpr int kErrorHostNotFound = -11001;

class Socket {
public:
    static constexpr std::uint32_t kFlagIpv6 = 0x1; // else IPv4
    static constexpr std::uint32_t kFlagTcp = 0x2;  // else UDP

    // A socket of the family and type the flags name. When the system refuses
    // one, the socket comes back closed and every later call fails.
    static std::shared_ptr<Socket> create(std::uint32_t flags);

    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket();

    bool isOpen() const { return sock_ >= 0; }
    std::uint32_t flags() const { return flags_; }

    void close();
    // Binds to the family's any-address with address reuse on; 0 or the code.
    int bind(std::uint16_t port);
    // Binds to one address of the socket's family (127.0.0.1 or ::1 for a
    // socket only this machine may reach); 0 or the code. Without address
    // reuse: a UDP port another socket holds is refused, never shared, so
    // no second socket can take its datagrams.
    int bind(const Address& address, std::uint16_t port);
    // A blocking connect; for UDP it fixes the one peer the socket talks to.
    int connect(const Address& address, std::uint16_t port);
    // One send; the bytes sent (possibly fewer than asked) or the code.
    int send(const void* bytes, std::size_t length);
    // One datagram; the bytes sent or the code.
    int sendTo(const void* bytes, std::size_t length, const Address& address, std::uint16_t port);
    // One blocking receive; the bytes received or the code. The outputs name
    // the sender, and come out empty when the receive fails.
    int receiveFrom(void* buffer, std::size_t size, Address& address, std::uint16_t& port);
    // Receives the next datagram from `peer`:`port`, discarding any other
    // sender's, for at most `timeoutMs`; the bytes received, kErrorTimedOut or
    // the code.
    int receiveFromPeer(void* buffer, std::size_t size, const Address& peer, std::uint16_t port,
                        std::uint32_t timeoutMs);
    // 0 when the socket is readable (data, or an error for the next receive to
    // report), kErrorTimedOut when `timeoutMs` passes first, the code when the
    // wait itself fails, kErrorClosedOrEmpty when the socket is closed.
    int waitReadable(std::uint32_t timeoutMs);
    // The socket's own address and port; 0 or the code.
    int getLocalAddress(Address& address, std::uint16_t& port);

private:
    Socket(std::int64_t handle, std::uint32_t flags) : sock_(handle), flags_(flags) {}

    std::int64_t sock_; // negative when closed
    std::uint32_t flags_;
};

// Appends each distinct IPv4 and IPv6 address of `host` to `addresses`; the
// list's length, or kErrorHostNotFound when it stays empty.
int resolveHost(const std::string& host, std::vector<Address>& addresses);
// The number of addresses of `host` with the first one in `address`;
// kErrorHostNotFound (and `address` empty) when there is none.
int resolveFirstAddress(const std::string& host, Address& address);

// How a connection picks one address of a host: the engine installs its
// spread over a host's several addresses; the first address until then (and
// after an empty chooser). Installed before the threads that connect start.
using AddressChooser = std::function<Address(const std::string& host)>;
void setAddressChooser(AddressChooser chooser);
// The address a connection to `host` opens, from the installed chooser: 1
// with `address` set, or kErrorHostNotFound with it empty.
int chooseHostAddress(const std::string& host, Address& address);

} // namespace tvnsock
