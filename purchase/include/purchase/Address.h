#pragma once
// A network address as the socket layer passes it around: 16 bytes and a
// family. Ports travel beside it as 16-bit host-order numbers.
#include <array>
#include <cstdint>

namespace tvnsock {

struct Address {
    static constexpr std::int32_t kFamilyNone = -1;
    static constexpr std::int32_t kFamilyIpv4 = 0;
    static constexpr std::int32_t kFamilyIpv6 = 1;

    // IPv4 uses the first 4 bytes in network order, the rest stay zero.
    std::array<std::uint8_t, 16> address{};
    std::int32_t family = kFamilyNone;

    bool empty() const { return family == kFamilyNone; }
    void clear() { *this = Address{}; }

    // 127.0.0.1 and ::1, for talking to the same machine.
    static Address ipv4Loopback();
    static Address ipv6Loopback();

    friend bool operator==(const Address&, const Address&) = default;
};

} // namespace tvnsock
