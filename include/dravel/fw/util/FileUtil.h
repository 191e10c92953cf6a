#pragma once
// The engine's one file API. Paths are UTF-8 with '/' separators; a file is
// looked for in local storage first and then in the mounted packs, so a loose
// file can stand in for packed data during development. Directories on the
// ignore list never use local storage for lookups. Open files are named by
// descriptors that hide whether they are local or packed: the slot index of
// a process-wide 64-slot table with bit 28 set.
//
// Sections: types | ignore rule and paths | descriptors | whole files and
// queries | directories | callback adaptors
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dravel::fw::util {

// A whole file in memory, made by FileUtil::readFile.
struct FileBuffer {
    FileBuffer(std::uint8_t* bytes, std::int32_t byteCount) : data(bytes), size(byteCount) {}
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;
    // Returns `data` to the counting allocator.
    ~FileBuffer();

    // `size` bytes of the file, then the caller's extra bytes (not written).
    std::uint8_t* data;
    std::int32_t size;
};

// Receives the names of a directory walk.
class IDirWalker {
public:
    // Return true to go on.
    virtual bool visit(const std::string& name) = 0;
    virtual ~IDirWalker() = default;
};

// Appends every directory below `directory` to `directories` in pre-order (a
// directory before its contents) and every other entry to `files`, each as
// `directory` + "/" + the names down to it. Names "." and those beginning
// with ".." are skipped.
void getDirectoryList(std::string_view directory, std::vector<std::string>& directories,
                      std::vector<std::string>& files);

namespace FileUtil {

// --- types -----------------------------------------------------------------

inline constexpr std::int32_t kDescriptorBit = 1 << 28;
inline constexpr int kDescriptorSlots = 64;

// Results of this API besides the file control layer's codes.
inline constexpr std::int32_t kErrorPackOnly = -11020;      // write access to a file only a pack has
inline constexpr std::int32_t kErrorBadDescriptor = -11035; // free, out of range, or a pack entry written
inline constexpr std::int32_t kErrorNotFound = -11065;      // neither local nor in any pack
inline constexpr std::int32_t kErrorNoEntries = -11502;     // a listing found nothing
inline constexpr std::int32_t kErrorNoFreeDescriptor = -1;  // all 64 slots in use

// Mode of the whole-file readers: owner read, write and execute.
inline constexpr std::uint32_t kReadMode = 0700;

// Open flags of the platform runtime, as the media library and the
// server-client library pass them to their open callback.
enum SystemOpenFlag : int {
    kSystemWriteOnly = 0x0001,
    kSystemReadWrite = 0x0002,
    kSystemAppend = 0x0008,
    kSystemCreate = 0x0100,
    kSystemTruncate = 0x0200,
    kSystemExclusive = 0x0400,
};

using EnumCallback = std::function<bool(const std::string& name)>;

// --- ignore rule and paths -----------------------------------------------------

// Puts a directory on the ignore list; true when it is (now) there. Refuses
// an empty path, "/", a drive root, the engine data path, its "system/" and
// ".dravel/" folders and every ancestor of the data path, and every path
// while no engine data path is known.
bool addIgnoreLocalStoragePath(std::string_view directory);
// Removes the entry that addIgnoreLocalStoragePath made for `directory`.
void removeIgnoreLocalStoragePath(std::string_view directory);
// True when the normalised path begins with a listed directory.
bool isIgnoredLocalStoragePath(std::string_view path);
// Writes the absolute form of `path` ('/' separators) into `buffer`, at most
// `length` - 1 bytes and a terminator; an empty text when it does not fit.
char* getFullPath(char* buffer, std::string_view path, std::size_t length);
// Makes every directory before the last '/' of `path`; 0 when there is none.
std::int32_t makeParentDirectories(std::string_view path, std::uint32_t mode);

// --- descriptors -----------------------------------------------------------------

// `flags` are FileControl::OpenFlag bits. A descriptor, or: the local error
// when a write or create open of a file no pack holds fails;
// kErrorPackOnly for write access to a packed or ignored file;
// kErrorNotFound; the code of a pack that could not be read or could not
// open the entry (PackFile); kErrorNoFreeDescriptor (the file is closed again).
std::int32_t open(std::string_view path, std::uint32_t flags, std::uint32_t mode);
// Bytes read (0 at the end), or negative. One call moves at most 1 GiB.
std::int32_t read(std::int32_t descriptor, void* buffer, std::size_t count);
// Bytes written, or negative; a pack entry raises an assertion. One call
// moves at most 1 GiB.
std::int32_t write(std::int32_t descriptor, const void* data, std::size_t count);
// Origin 0 start, 1 current, 2 end; the new position, or negative.
std::int64_t lseek(std::int32_t descriptor, std::int64_t offset, int origin);
// Flushes a local file to disk; nothing for pack entries.
void commit(std::int32_t descriptor);
void close(std::int32_t descriptor);

// --- whole files and queries --------------------------------------------------------

// The whole file with `extraBytes` unwritten bytes after it, or empty.
std::shared_ptr<FileBuffer> readFile(std::string_view path, std::uint32_t extraBytes);
// Up to `length` bytes from `offset` (0 at or past the end), or negative.
std::int32_t readFileAt(std::string_view path, std::int64_t offset, void* buffer, std::int32_t length);
// Creates or truncates the file and writes all bytes; 0 or negative.
std::int32_t writeFile(std::string_view path, const void* data, std::size_t length, std::uint32_t mode);
// Writes the bytes into "<path>.tmp", flushes them and renames the file
// into place with its folder flushed, so `path` is always the old file or the
// whole new one. 0 or negative (the temporary file is then gone).
std::int32_t replaceFile(std::string_view path, const void* data, std::size_t length, std::uint32_t mode);
// Writes the bytes at `offset`, creating the file but keeping the rest; 0 or negative.
std::int32_t writeFileAt(std::string_view path, std::int64_t offset, const void* data, std::size_t length,
                         std::uint32_t mode);
// Copies a local or packed file to a local target, making its folders; with
// `commitTarget` the target is on disk before it is closed. 0 or negative.
std::int32_t copyFile(std::string_view source, std::string_view target, std::uint32_t mode, bool commitTarget);
// The MD5 digest of the file's bytes into `digest`; 0, or negative when the
// file cannot be read (`digest` is then all zero).
std::int32_t calcFilesMd5(std::string_view path, std::uint8_t (&digest)[16]);
bool exists(std::string_view path);
// Bytes, or negative (kErrorNotFound when no pack has it either).
std::int32_t getFileSize(std::string_view path);
// Seconds since 1970; a packed file gives its pack's time; 0 when absent.
std::int64_t getModifiedTime(std::string_view path);

// --- directories ------------------------------------------------------------------------

// Calls `callback` with each name of the local directory and of the same
// directory in every candidate pack, sorted by bytes without duplicates,
// until it returns false. 0, or kErrorNoEntries when there was no name.
std::int32_t enumDirectory(std::string_view directory, const EnumCallback& callback);
// Removes one empty directory; 0 or the file control layer's error.
std::int32_t removeDirectory(std::string_view directory);
// Removes everything below `directory`, leaving it in place; failures are
// not reported. 0.
std::int32_t removeDirectoryTree(std::string_view directory);

// --- callback adaptors ------------------------------------------------------------------

// open with the platform runtime's flags: read always, plus write, read and
// write, append, create, truncate and exclusive for their bits.
std::int32_t openWithSystemFlags(const char* path, int systemFlags, std::uint32_t mode);
// Straight to the file control layer (rename without write-through).
std::int32_t chmod(std::string_view path, std::uint32_t mode);
std::int32_t rename(std::string_view oldPath, std::string_view newPath);
std::int32_t unlink(std::string_view path);
std::int32_t mkdir(std::string_view path, std::uint32_t mode);
bool isDirectory(std::string_view path);
// StringUtil::normalizeSeparators in place.
void normalizeSeparators(std::string& path);

// Closes a descriptor of this API when it goes out of scope.
class OpenFile {
public:
    explicit OpenFile(std::int32_t descriptor) : descriptor_(descriptor) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile()
    {
        if (descriptor_ >= 0) close(descriptor_);
    }
    std::int32_t get() const { return descriptor_; }
    bool isOpen() const { return descriptor_ >= 0; }

private:
    std::int32_t descriptor_;
};

} // namespace FileUtil
} // namespace dravel::fw::util
