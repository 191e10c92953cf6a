#pragma once
// Conversions between tvnsock::Address and the system's socket addresses.
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

#include "purchase/Address.h"

namespace tvnsock::detail {

// Holds either system form: 16 bytes for IPv4, 28 for IPv6.
struct SystemAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;

    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

// The system form of `address`:`port`; length 0 for an empty address.
SystemAddress toSystemAddress(const Address& address, std::uint16_t port);
// The any-address of the socket family on `port`.
SystemAddress anyAddress(bool ipv6, std::uint16_t port);
// Empties the outputs, then fills them from an AF_INET or AF_INET6 address;
// any other family leaves them empty.
void fromSystemAddress(const sockaddr* system, Address& address, std::uint16_t& port);

} // namespace tvnsock::detail
