#pragma once
// The machine's network adapters with one address of each kind, for the
// debug boot menu and the debug bridge. The list comes from the platform's
// interface query; tests hand in their own records through setQuery.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dravel/fw/platform/NetworkInterfaces.h"

namespace dravel::fw::net {

struct IfAdapter {
    enum class InterfaceKind : std::int32_t {
        Ethernet = 0,
        Ppp = 1,
        Wifi = 2,
        TokenRing = 3,
        Atm = 4,
        Tunnel = 5,
        Ieee1394 = 6,
        Loopback = 7,
        Other = 8,
    };
    enum class Status : std::int32_t { Up = 0, Down = 1 };
    enum class AddressKind : std::int32_t {
        Manual = 0,
        Dhcp = 1,
        WellKnown = 2,
        Anonymous = 3,
        LinkLocal = 4,
        Temporary = 5,
        Other = 6,
    };
    enum class Family : std::int32_t { Ipv4 = 0, Ipv6 = 1, NoAddress = 2 };

    struct Address {
        const IfAdapter* owner = nullptr; // null while the slot is empty
        Family family = Family::NoAddress;
        AddressKind kind = AddressKind::Other;
        std::array<std::uint8_t, 16> address{}; // IPv4 in the first 4 bytes
        std::int32_t prefixLength = 0;

        // Empty for an empty slot. A link-local IPv6 address carries its
        // zone: the owner's index, or its friendly name when that is
        // negative.
        std::string toString(bool withPrefix) const;
    };

    using Query = std::function<std::vector<platform::NetworkInterfaceRecord>()>;

    IfAdapter() = default;
    // Addresses point at their adapter.
    IfAdapter(const IfAdapter&) = delete;
    IfAdapter& operator=(const IfAdapter&) = delete;

    // Adapters that are up first, then by kind and index. An empty list when
    // the system cannot be asked.
    static std::vector<std::shared_ptr<IfAdapter>> enumerate();
    // Replaces the platform query (an empty function puts it back).
    static void setQuery(Query query);

    // "?" for a value outside the enumeration.
    static const char* interfaceKindName(InterfaceKind kind);
    static const char* addressKindName(AddressKind kind);

    std::int32_t index = 0;
    InterfaceKind kind = InterfaceKind::Other;
    Status status = Status::Down;
    std::string friendlyName;
    std::string description;
    Address ipv4;
    Address ipv6; // neither temporary nor link-local
    Address ipv6Temporary;
    Address ipv6LinkLocal;
};

} // namespace dravel::fw::net
