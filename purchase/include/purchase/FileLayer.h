#pragma once
// The library's file operations over UTF-8 paths with '/' or '\' separators.
// Each asks the hook of the same name first (FileHooks.h) and otherwise uses
// the system's calls on the native form of the path. Stateless apart from the
// hook table and the permission mode; any thread may call them.
#include <cstddef>
#include <cstdint>

#include "purchase/FileHooks.h"

namespace purchase {

// Open flags, in the values the hooks receive.
enum OpenFlag : int {
    kOpenReadOnly = 0x0000,
    kOpenWriteOnly = 0x0001,
    kOpenReadWrite = 0x0002,
    kOpenAppend = 0x0008,
    kOpenCreate = 0x0100,
    kOpenTruncate = 0x0200,
    kOpenExclusive = 0x0400,
    kOpenBinary = 0x8000,
};

// Seek origins.
enum SeekOrigin : int { kSeekStart = 0, kSeekCurrent = 1, kSeekEnd = 2 };

// A native path buffer holds 511 bytes of path and a terminator.
inline constexpr std::size_t kNativePathCapacity = 512;

// Mode for the files and directories the library creates. Owner-only at
// start; the host may replace it once at start-up. Files never get the
// execute bits of it.
std::uint32_t permissionMode();
void setPermissionMode(std::uint32_t mode);

// Writes the native form of `path` into `destination` (at least
// kNativePathCapacity bytes): every separator becomes '/', a run of
// separators becomes one, except that a leading run becomes two; at most 511
// bytes, then a terminator. Returns the length written.
int toNativePath(char* destination, const char* path);

// Operations on open descriptors: the hook when set, else the system call.
int openFile(const char* path, int flags, std::uint32_t mode);
std::int64_t readDescriptor(int descriptor, void* buffer, std::size_t count);
std::int64_t writeDescriptor(int descriptor, const void* bytes, std::size_t count);
std::int64_t seekDescriptor(int descriptor, std::int64_t offset, int origin);
void closeDescriptor(int descriptor);
// Flushes the descriptor's data to disk; 0, or negative.
int syncDescriptor(int descriptor);

// True when the path opens read-only.
bool exists(const char* path);
bool isDirectory(const char* path);
int removeFile(const char* path);
int removeDirectory(const char* path);
// Replaces an existing file at `newPath`.
int renameFile(const char* oldPath, const char* newPath);
// 0 when the path already exists (whatever it is); else makes it and applies
// `mode`; a negative result of either step is returned.
int makeDirectory(const char* path, std::uint32_t mode);
// Makes every directory before the last separator, except the part before the
// first one (a drive or the root). Always 0.
int makeDirectories(const char* path, std::uint32_t mode);
// Makes every directory along the path, the last one included, and returns
// makeDirectory of the whole path; -1 when the path has 512 bytes or more.
int makeDirectoryTree(const char* path, std::uint32_t mode);
// Hands every entry name ("." and ".." included) to `callback` until it
// returns false; 0, or -1 when the directory cannot be listed. An empty
// callback throws std::bad_function_call.
int enumDirectory(const char* path, const DirectoryCallback& callback);

// The whole file in a new block of its size plus `extraBytes` (not written),
// from the library pool or from the heap (release with poolFree or std::free
// accordingly); null on any failure. The file's size goes to `size`.
void* readWholeFile(const char* path, std::size_t* size, bool fromPool, std::size_t extraBytes);
// 0; -1 when the file cannot be created; -2 when a write fails.
int writeWholeFile(const char* path, const void* bytes, std::size_t length, std::uint32_t mode);
// Writes the bytes to "<path>.tmp", flushes them, renames the file over
// `path` and flushes the folder: 0; -1 when the file cannot be created, -2
// when a write or the flush fails, -3 when the rename fails (the old file is
// then untouched and the temporary one removed).
int replaceFileDurably(const char* path, const void* bytes, std::size_t length, std::uint32_t mode);
// 0 when exactly 8192 bytes were read into `buffer`; -1 when the file cannot
// be opened; -2 when it ends sooner or a read fails.
int readFile8KiB(void* buffer, const char* path);

} // namespace purchase
