#pragma once
// Every engine operation on a local file goes through here: paths are UTF-8
// text with '/' or '\\' separators, cut to 511 bytes, and failures come back as
// negative ErrorCode values. Stateless; any thread may call it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dravel::fw::util::FileControl {

inline constexpr size_t kPathBufferSize = 512;

// Open flags of the framework. Callers set kRead on every open: a write-only
// open passes kRead | kWrite, a read-write open kRead | kReadWrite.
enum OpenFlag : uint32_t {
    kRead = 0x01,
    kWrite = 0x02,
    kReadWrite = 0x04,
    kAppend = 0x08,
    kCreate = 0x10,
    kTruncate = 0x20,
    kExclusive = 0x40,
};

// Called with each entry name of a listing; return false to stop.
using DirectoryCallback = std::function<bool(const std::string& name)>;

// The path with every backslash turned into '/'. A path that is not UTF-8 is
// logged at error level and used as it is.
std::string path_utf8(std::string_view path);
// path_utf8 into a caller's buffer: at most 511 bytes of path, then a NUL.
void normalizePath(char (&buffer)[kPathBufferSize], std::string_view path);

// A file descriptor (0 or more), or ErrorCode::fromLastError. The descriptor
// is close-on-exec.
int32_t open(std::string_view path, uint32_t flags, uint32_t mode);
int32_t unlink(std::string_view path);
// Moves the file, replacing an existing target and copying across file
// systems when needed. With writeThrough the data and the folder entries are
// on disk before it returns. 0, or ErrorCode::kRenameFailed.
int32_t rename(std::string_view oldPath, std::string_view newPath, bool writeThrough);
int32_t chmod(std::string_view path, uint32_t mode);
// 0 when the directory exists or was made (then given `mode` exactly); an
// existing path that is not a directory is an error.
int32_t mkdir(std::string_view path, uint32_t mode);
// Makes every level of the path after its first component: "D:/x/y" makes
// "D:/x" and "D:/x/y", "/a/b" makes "/a" and "/a/b", and "x/y" only "x/y".
int32_t mkdirs(std::string_view path, uint32_t mode);
bool isDirectory(std::string_view path);
// True for a symbolic link itself, whatever it points to.
bool isSymbolicLink(std::string_view path);
// The size in bytes; an error code when the path cannot be examined or the
// size is 2 GiB or more.
int32_t getFileSize(std::string_view path);
// Seconds since 1970, or 0 when the path cannot be examined.
int64_t getModifiedTime(std::string_view path);
// Hands every entry name, "." and ".." included, to the callback in the
// system's order. 0 (also after a stop), or ErrorCode::kDirectoryOpenFailed.
int32_t walkDirectory(std::string_view directory, const DirectoryCallback& callback);

// On the raw text, without normalising: after the last '/' (the whole text
// when there is none), and before it (empty when there is none).
std::string basename(std::string_view path);
std::string dirname(std::string_view path);

} // namespace dravel::fw::util::FileControl
