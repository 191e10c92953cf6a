#pragma once
// The host's replacements for the library's file operations. The engine fills
// the table once at start-up, before any library thread runs; an empty slot
// makes the library fall back to the system's own calls. Descriptors opened
// through the open hook are read, written, moved and closed through the
// matching hooks, so a host can hand out descriptors of its own.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace purchase {

// Called with each entry name of a listing; return false to stop.
using DirectoryCallback = std::function<bool(const char* name)>;

// Slot order is fixed: hosts fill the table by position.
struct FileHooks {
    // 0, or negative.
    std::function<int(const char* path)> removeDirectory;
    std::function<int(const char* path)> removeFile;
    // Bytes read, or negative.
    std::function<std::int64_t(int descriptor, void* buffer, std::size_t count)> read;
    // True when the file can be opened.
    std::function<bool(const char* path)> exists;
    std::function<bool(const char* path)> isDirectory;
    // Bytes written, or negative.
    std::function<std::int64_t(int descriptor, const void* bytes, std::size_t count)> write;
    // Flags are the library's open flags (FileLayer.h); a descriptor of 0 or
    // more, or negative.
    std::function<int(const char* path, int flags, std::uint32_t mode)> open;
    std::function<void(int descriptor)> close;
    // 0; every directory before the last '/' exists afterwards.
    std::function<int(const char* path, std::uint32_t mode)> makeDirectories;
    // Rewrites a path in place before its directories are made.
    std::function<void(std::string& path)> convertPath;
    std::function<int(const char* path, std::uint32_t mode)> changeMode;
    std::function<int(const char* path, const DirectoryCallback& callback)> enumDirectory;
    std::function<int(const char* oldPath, const char* newPath)> rename;
    // Seconds since 1970; for hosts only, the library never asks for it.
    std::function<std::int64_t(const char* path)> modifiedTime;
    std::function<int(const char* path, std::uint32_t mode)> makeDirectory;
    // Origin 0 start, 1 current, 2 end; the new position, or negative.
    std::function<std::int64_t(int descriptor, std::int64_t offset, int origin)> seek;
    // Flushes a descriptor's data to disk; 0, or negative.
    std::function<int(int descriptor)> sync;
};

// The process-wide table, all slots empty at start.
FileHooks& fileHooks();

} // namespace purchase
