#pragma once
// The persistent user id of the online application and its file ".uid" in
// the data directory: exactly 8 bytes, the id as a little-endian unsigned
// 64-bit number. Bits 0-19 are a scramble of the number the server-discovery
// service issued, bits 20-63 the time in seconds with bit 42 of that time
// forced on, so bit 62 of every id is set.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dravel::fw::frame::standby {

// The two odd multipliers of the scramble (UserIdScrambleConstants.cpp,
// written by tools/constants/user_id_scramble.py).
extern const std::uint32_t kUserIdFirstMultiplier;
extern const std::uint32_t kUserIdSecondMultiplier;

constexpr std::size_t kUserIdFileBytes = 8;
// Read and write for the owner only, like every file the player keeps.
constexpr std::uint32_t kUserIdFileMode = 0600;
constexpr std::uint64_t kUserIdTimeBit = std::uint64_t{1} << 42;
constexpr int kUserIdTimeShift = 20;

// The number of a discovery answer: its leading decimal digits, clamped at
// the integer's limits; 0 when none begins it.
std::uint32_t discoveryNumber(std::string_view answer);
// Multiply, reverse the 32 bits, multiply again, keep the low 20 bits.
std::uint32_t scrambleDiscoveryNumber(std::uint32_t number);
std::uint64_t makeUserId(std::string_view answer, std::int64_t seconds);
// The seconds an id was made at (bit 42 cleared again).
std::int64_t userIdTime(std::uint64_t id);

// The id held by the file; none when the file is missing or shorter than 8
// bytes (bytes after the eighth are ignored).
std::optional<std::uint64_t> readUserIdFile(const std::string& path);
// 0, or the negative error of the write.
std::int32_t writeUserIdFile(const std::string& path, std::uint64_t id);

} // namespace dravel::fw::frame::standby
