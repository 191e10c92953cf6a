#pragma once
// The save container's fixed value, generated once (tools/constants/save_keys.py)
// and shared by the engine and the tools: containers written under another
// key do not read.
#include <cstddef>

namespace dravel::fw::db::SaveKeys {

inline constexpr std::size_t kDirectoryKeyTextLength = 32;

// The key text the directory is scrambled with unless a build sets another
// (DatabaseSecureStorage::setDirectoryKeyText): 32 upper-case hex digits.
extern const char kDefaultDirectoryKeyText[kDirectoryKeyTextLength + 1];

} // namespace dravel::fw::db::SaveKeys
