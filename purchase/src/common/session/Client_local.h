#pragma once
// Numbers the client's split sources share.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace purchase::session {

// The one task the operations queue: the request exchange.
inline constexpr int kExchangeTask = 0;
inline constexpr int kVersionCheck = 8;
// The worker's file tasks: the download, the unpack into the patch root and
// the unpack into its append folder.
inline constexpr int kDownloadTask = 4;
inline constexpr int kUnpackPatchTask = 5;
inline constexpr int kUnpackAppendTask = 6;
// Bytes of a download piece, and after a failed first piece.
inline constexpr int kFullChunk = 1024;
inline constexpr int kReducedChunk = 512;
// The server address is read into this many bytes (start-up reads 128).
inline constexpr int kAddressCapacity = 256;
inline constexpr int kStartupAddressCapacity = 128;
// The app version of a fresh session or one moved to another account.
inline constexpr char kFirstAppVersion[] = "ap_000.001.0000";
inline constexpr std::int64_t kNsPerMs = 1000 * 1000;

// "host[:port]" as the application names the server; port 0 when none is
// named (the number is taken to 16 bits).
struct ServerName {
    std::string host;
    std::uint16_t port = 0;
};

inline ServerName splitServerName(const char* text)
{
    ServerName name;
    const char* colon = std::strchr(text, ':');
    name.host.assign(text, colon != nullptr ? static_cast<std::size_t>(colon - text) : std::strlen(text));
    if (colon != nullptr) {
        name.port = static_cast<std::uint16_t>(std::strtoul(colon + 1, nullptr, 10) & 0xFFFFu);
    }
    return name;
}

} // namespace purchase::session
