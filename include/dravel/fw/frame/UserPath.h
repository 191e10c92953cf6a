#pragma once
// The names of the per-user data folders below the data directory. The root
// frame answers with its own data directory; tools name one themselves.
#include <cstdint>
#include <string>
#include <string_view>

namespace dravel::fw::frame {

// Mixed into the hashed folder names, so that a folder name is not the plain
// digest of a user's number and id.
inline constexpr std::string_view kUserFolderSalt = "7E2B90D4A61F3C85B0E7D2946A1C5F38";

// The folder of one user's data:
// - `number` <= 0: the data directory itself (hashed or not);
// - hashed: "<data>/user/<kind>/" and the MD5 of the number's 8 bytes
//   (little-endian), the salt and `text` (when given) as 32 lower-case hex
//   digits, then "/";
// - otherwise "<data>/user/<kind>/<text>".
// The kind, and the text when it becomes part of the path, come from the
// store client; each must be one plain folder name (only the text may be
// empty) or the answer is empty and the refusal logged, so that neither can
// lead out of the user folder.
std::string makeUserPath(std::string_view dataDirectory, std::string_view kind, std::int64_t number, const char* text,
                         bool hashed);

} // namespace dravel::fw::frame
