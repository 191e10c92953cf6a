/*
 * Translates between the library's Address, a family plus raw address bytes, and the sockaddr
 * structures that system calls use. The address bytes are in network order on both sides and are
 * copied unchanged, while ports are in host order outside and are swapped here. IPv4 uses only the
 * first 4 bytes of the array, IPv6 all of it.
 */
#include "SocketAddress_local.h"

#include <arpa/inet.h>

#include <cstring>

namespace tvnsock {

Address Address::ipv4Loopback()
{
    Address loopback;
    loopback.family = kFamilyIpv4;
    loopback.address[0] = 127;
    loopback.address[3] = 1;
    return loopback;
}

Address Address::ipv6Loopback()
{
    Address loopback;
    loopback.family = kFamilyIpv6;
    loopback.address[15] = 1;
    return loopback;
}

namespace detail {

namespace {

constexpr std::size_t kIpv4Bytes = 4;

} // namespace

SystemAddress toSystemAddress(const Address& address, std::uint16_t port)
{
    SystemAddress system;
    if (address.family == Address::kFamilyIpv4) {
        auto* ipv4 = reinterpret_cast<sockaddr_in*>(&system.storage);
        ipv4->sin_family = AF_INET;
        ipv4->sin_port = htons(port);
        std::memcpy(&ipv4->sin_addr, address.address.data(), kIpv4Bytes);
        system.length = sizeof(sockaddr_in);
    } else if (address.family == Address::kFamilyIpv6) {
        auto* ipv6 = reinterpret_cast<sockaddr_in6*>(&system.storage);
        ipv6->sin6_family = AF_INET6;
        ipv6->sin6_port = htons(port);
        std::memcpy(&ipv6->sin6_addr, address.address.data(), address.address.size());
        system.length = sizeof(sockaddr_in6);
    }
    return system;
}

SystemAddress anyAddress(bool ipv6, std::uint16_t port)
{
    Address any;
    any.family = ipv6 ? Address::kFamilyIpv6 : Address::kFamilyIpv4;
    return toSystemAddress(any, port);
}

void fromSystemAddress(const sockaddr* system, Address& address, std::uint16_t& port)
{
    address.clear();
    port = 0;
    if (system->sa_family == AF_INET) {
        // Copied into a local, so `system` need not be aligned for sockaddr_in, but it must be at
        // least that long.
        sockaddr_in ipv4;
        std::memcpy(&ipv4, system, sizeof(ipv4));
        address.family = Address::kFamilyIpv4;
        std::memcpy(address.address.data(), &ipv4.sin_addr, kIpv4Bytes);
        port = ntohs(ipv4.sin_port);
    } else if (system->sa_family == AF_INET6) {
        sockaddr_in6 ipv6;
        std::memcpy(&ipv6, system, sizeof(ipv6));
        address.family = Address::kFamilyIpv6;
        std::memcpy(address.address.data(), &ipv6.sin6_addr, address.address.size());
        // The scope id is not carried over.
        port = ntohs(ipv6.sin6_port);
    }
}

} // namespace detail
} // namespace tvnsock
