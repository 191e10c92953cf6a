#pragma once
// Whole-file input and output of the commands that take a file's bytes.
// Reading refuses anything that is not a readable regular file (a folder
// given by mistake, say) with a message, so no command fails uncaught.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dvtool {

// The file's bytes, or nullopt after printing "dvtool: cannot read PATH: WHY".
std::optional<std::string> readWholeFile(const std::string& path);
std::optional<std::vector<std::uint8_t>> readWholeFileBytes(const std::string& path);
// Creates or truncates `path` with `bytes`; false when that fails.
bool writeWholeFile(const std::string& path, std::string_view bytes);

} // namespace dvtool
