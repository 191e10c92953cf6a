#pragma once
// Free space on the file system of a folder, as an unprivileged caller may
// use it.
#include <cstdint>
#include <string>

namespace dravel::fw::platform {

// f_bavail x f_frsize of the file system holding `path`; 0 when it cannot be
// asked.
std::int64_t freeDiskBytes(const std::string& path);

} // namespace dravel::fw::platform
