#pragma once
// The machine's network interfaces as the system reports them: one record
// per interface with its unicast addresses, for the adapter list of the
// network layer. Interface types use the IANA ifType numbers (6 Ethernet,
// 23 PPP, 71 IEEE 802.11, 9 token ring, 37 ATM, 131 tunnel, 144 IEEE 1394,
// 24 software loopback, 1 other).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dravel::fw::platform {

struct NetworkAddressRecord {
    enum class Family : std::int32_t { Ipv4, Ipv6 };

    Family family = Family::Ipv4;
    // Network order; an IPv4 address in the first 4 bytes.
    std::array<std::uint8_t, 16> bytes{};
    std::int32_t prefixLength = 0;
    // How the address came about, from the system's address flags and scope.
    bool temporary = false; // a privacy address that the system rotates
    bool linkLocal = false; // valid on its link only
    bool loopback = false;  // the host's own address
    bool permanent = false; // configured without a lifetime
};

struct NetworkInterfaceRecord {
    std::int32_t index = 0;
    std::int32_t ifType = 1;
    bool up = false; // administratively up and running
    std::string name;
    std::string description;
    std::vector<NetworkAddressRecord> addresses; // in the system's order
};

// Empty when the system cannot be asked.
std::vector<NetworkInterfaceRecord> queryNetworkInterfaces();

} // namespace dravel::fw::platform
