#pragma once
// What the crash handler learns about the process at install time, when it
// may still allocate and take locks.
#include <cstdint>
#include <string>
#include <string_view>

namespace orlet::crash {

// True when `path` names an existing folder. Async-signal-safe (stat).
bool isDirectory(const char* path);

// CRC-32 of the UTF-16LE form of UTF-8 `text` (no terminator); a byte that
// is not valid UTF-8 counts as U+FFFD.
std::uint32_t crc32OfUtf16le(std::string_view text);

// The effective user's login name; its decimal id when it has none.
std::string currentUserName();

// The running executable's path; empty when it cannot be read.
std::string executablePath();

// Seconds east of UTC of the local time zone now (honours TZ).
std::int64_t currentUtcOffset();

} // namespace orlet::crash
