#pragma once
// What the session asks of the operating system directly: random bytes for
// its seed, the kernel's version, and flushing files and folders to disk.
#include <cstdint>
#include <string>

namespace purchase::platform {

// Four bytes of the system's cryptographic random source; 0 when it fails.
std::uint32_t drawRandomSeed();
// The kernel release's major and minor number as "%d.%d"; "0.0" when unknown.
std::string kernelVersion();
// Flushes an open descriptor's data to disk; 0 or negative.
int syncDescriptor(int descriptor);
// Flushes a folder's entries (a rename in it) to disk; 0 or negative.
int syncFolder(const char* path);

} // namespace purchase::platform
