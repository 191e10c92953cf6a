#pragma once
// Internals of the archive extractor shared by its source files.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "purchase/Archive.h"
#include "purchase/MemoryPool.h"

namespace purchase::archive_detail {

// Names the extractor in failure texts and logs.
inline constexpr const char* kSourceName = "purchase/src/common/FileArchiver";

// The step numbers of the failure texts ("[source][line] detail").
namespace step {
inline constexpr int kReadFileCount = 530;
inline constexpr int kReadNameLength = 538;
inline constexpr int kNameBlock = 544;
inline constexpr int kReadName = 550;
inline constexpr int kUnsafeName = 556;
inline constexpr int kTargetBlock = 574;
inline constexpr int kTemporaryBlock = 579;
inline constexpr int kMakeDirectories = 591;
inline constexpr int kOutsideDestination = 595;
inline constexpr int kCreateTemporary = 600;
inline constexpr int kReadFileSize = 610;
inline constexpr int kReadChunkCount = 624;
inline constexpr int kReadRawSize = 631;
inline constexpr int kReadPackedSize = 637;
inline constexpr int kPackedBlock = 643;
inline constexpr int kRawBlock = 649;
inline constexpr int kReadPacked = 655;
inline constexpr int kDecompress = 664;
inline constexpr int kWrite = 674;
inline constexpr int kSizeMismatch = 690;
inline constexpr int kRename = 717;
inline constexpr int kOpenArchive = 821;
// Decompression logs.
inline constexpr int kInflateNotEnded = 309;
inline constexpr int kInflateInputLeft = 313;
inline constexpr int kInflateShort = 315;
inline constexpr int kInflateStateLost = 318;
} // namespace step

// Writes the failure text "[source][line] detail\n" into a progress record's
// message; a detail too long for the record (a deep archive path) is cut.
void storeFailureMessage(FileArchiver::Progress& progress, int line, const char* detail);

// One block of the library pool, returned when the holder goes.
class PoolBlock {
public:
    PoolBlock() = default;
    // A block of at least one byte, so empty data still gets a block.
    explicit PoolBlock(std::size_t size)
        : bytes_(static_cast<std::uint8_t*>(MemoryPool::instance().allocate(std::int64_t(size > 0 ? size : 1))))
    {
    }
    PoolBlock(const PoolBlock&) = delete;
    PoolBlock& operator=(const PoolBlock&) = delete;
    PoolBlock(PoolBlock&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = nullptr; }
    PoolBlock& operator=(PoolBlock&& other) noexcept
    {
        std::swap(bytes_, other.bytes_);
        return *this;
    }
    ~PoolBlock() { poolFree(bytes_); }

    explicit operator bool() const { return bytes_ != nullptr; }
    std::uint8_t* bytes() const { return bytes_; }
    char* text() const { return reinterpret_cast<char*>(bytes_); }

private:
    std::uint8_t* bytes_ = nullptr;
};

// Inflates one chunk (a whole zlib stream) into exactly `rawSize` bytes with
// the decompressor's memory from the pool. 0, kErrorInflateStart, kErrorChunk
// or kErrorInflateState; failures are logged through `archiver`.
int inflateChunk(const FileArchiver& archiver, const std::uint8_t* packed, std::uint32_t packedSize, std::uint8_t* raw,
                 std::uint32_t rawSize);

// A relative name that cannot leave its folder: not empty, no NUL, no
// backslash, not absolute, no drive prefix, no ".." component.
bool isSafeEntryName(const char* name, std::size_t length);

// A folder entry: the name is "." or ends in "/." (a file may well be
// named "notes.").
bool isDirectoryEntry(const char* name, std::size_t length);

// True when the folder that will hold `target` (the part before its last
// '/'), with every link resolved, is `destination` or lies below it.
bool staysInside(const char* destination, const char* target);

// As staysInside for the deepest folder on the way to `target` that exists
// already (a link counts as existing): what making the rest would go
// through. True when nothing below `destination` exists yet.
bool existingFoldersStayInside(const char* destination, const char* target);

// Creates `path` for writing; fails when anything, a link included, is
// already there. The descriptor, or negative.
int createTemporaryFile(const char* path, std::uint32_t mode);

} // namespace purchase::archive_detail
