#pragma once
// Numbers the client's split sources share.
#include <cstdint>

namespace purchase::session {

// The one task the operations queue: the request exchange.
inline constexpr int kExchangeTask = 0;
inline constexpr int kVersionCheck = 8;
// The server address is read into this many bytes (start-up reads 128).
inline constexpr int kAddressCapacity = 256;
inline constexpr int kStartupAddressCapacity = 128;
// The app version of a fresh session or one moved to another account.
inline constexpr char kFirstAppVersion[] = "ap_000.001.0000";
inline constexpr std::int64_t kNsPerMs = 1000 * 1000;

} // namespace purchase::session
