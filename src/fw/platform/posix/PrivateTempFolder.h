#pragma once
// The user's private folder in the shared temporary directory, where the
// save database's local cloud simulation ("dsk") keeps its files:
// "$TMPDIR/dravel-cloud-<uid>" ("/tmp" without TMPDIR). Anyone can create
// names in the temporary directory, so the folder is a PrivateFolder with a
// shared parent: refused unless nobody else may enter it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dravel::fw::platform::PrivateTempFolder {

inline constexpr std::string_view kNamePrefix = "dravel-cloud-";
// Largest file readFile takes.
inline constexpr std::size_t kMaxFileBytes = std::size_t(256) << 20;

std::string path();

// PrivateFolder::writeFile into the folder. 0 or a negative ErrorCode.
std::int32_t writeFile(std::string_view name, const void* data, std::size_t length);
// PrivateFolder::readFile of the folder, up to kMaxFileBytes. 0 or a
// negative ErrorCode.
std::int32_t readFile(std::string_view name, std::vector<std::uint8_t>& out);

} // namespace dravel::fw::platform::PrivateTempFolder
