#pragma once
// The save container as it travels to the live service and the local
// simulation: the base64 text of an 8-byte big-endian time (seconds since
// 1970, taken at upload) followed by the container's bytes. The store client
// keeps the container's bytes as they are.
//
// A download is outside data: the text is decoded with named limits and the
// container it carries must be whole before it may replace the local one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dravel::fw::db::CloudPayload {

inline constexpr std::size_t kTimeBytes = 8;
// Fewer base64 characters cannot carry the time.
inline constexpr std::size_t kMinCharacters = 9;
// Largest payload text taken from a back-end.
inline constexpr std::size_t kMaxTextBytes = std::size_t(256) << 20;
// The downloaded text is unreadable or too short.
inline constexpr std::int32_t kErrorUnreadable = -11035;

std::string encode(std::int64_t time, const std::uint8_t* container, std::size_t length);

// Decodes the leading base64 characters of `text` (logging "base64 decode
// len" and "get size"): 1 with the time and the container bytes, or
// kErrorUnreadable for fewer than kMinCharacters or a payload shorter than
// the time.
std::int32_t decode(std::string_view text, std::vector<std::uint8_t>& container, std::int64_t& time);

// The bytes are a whole save container: the stored digest matches and the
// directory reads and lies inside them.
bool isWholeContainer(const std::uint8_t* bytes, std::size_t length);

} // namespace dravel::fw::db::CloudPayload
