#pragma once
// The process's own command line and current directory, for the tools that
// read them outside the entry's argc/argv.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dravel::fw::platform {

// The arguments as the process was started (program first), UTF-8 bytes as
// given; empty when they cannot be read.
std::vector<std::string> processArguments();
// NUL-separated arguments (the /proc/<pid>/cmdline form) split into a list;
// a final NUL ends the last argument.
std::vector<std::string> splitCommandLine(std::string_view text);
// The current directory, at most `limit` bytes; empty when it is longer or
// cannot be read.
std::string currentDirectory(std::size_t limit);

} // namespace dravel::fw::platform
