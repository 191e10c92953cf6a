// FileUtil whole-file helpers, built on FileUtil descriptors so that reads
// find packed files as well as local ones.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "FileUtil_local.h"
#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/MD5.h"
#include "orlet/OlMemory.h"

namespace dravel::fw::util {

FileBuffer::~FileBuffer()
{
    // The buffer owns its bytes, which readFile takes from the same provider, so they must go back
    // there and not to delete or free.
    orlet::OlMemoryProvider::deallocate(data);
}

namespace FileUtil {
namespace {

constexpr std::size_t kCopyBlock = 64 * 1024;
constexpr std::size_t kDigestPiece = 1024 * 1024;
// Truncation is left out so that writeFileAt can keep existing content; callers replacing a whole
// file add it. The write and create bits also keep open from falling back to a pack.
constexpr std::uint32_t kWriteFlags = FileControl::kRead | FileControl::kWrite | FileControl::kCreate;

// The size found by seeking to the end; the position is back at the start.
std::int64_t measure(std::int32_t descriptor)
{
    // Origin 2 is the end and 0 the start. Going through the dispatching lseek makes this work for
    // local and packed files alike.
    const std::int64_t size = lseek(descriptor, 0, 2);
    if (size < 0) return size;
    const std::int64_t start = lseek(descriptor, 0, 0);
    return start < 0 ? start : size;
}

// Reads exactly `length` bytes; a file that ends sooner is a failure.
std::int32_t readAll(std::int32_t descriptor, std::uint8_t* buffer, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        // One read may return less than asked, since transfers are capped at 1 GiB: a 1.5 GiB file
        // needs at least two rounds.
        const std::int32_t got = read(descriptor, buffer + done, length - done);
        if (got < 0) return got;
        if (got == 0) return ErrorCode::kUnknown;
        done += static_cast<std::size_t>(got);
    }
    return 0;
}

std::int32_t writeAll(std::int32_t descriptor, const std::uint8_t* data, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        const std::int32_t put = write(descriptor, data + done, std::min(length - done, detail::kMaxTransfer));
        if (put < 0) return put;
        // A write that makes no progress would repeat forever, so it ends as a failure.
        if (put == 0) return ErrorCode::kUnknown;
        done += static_cast<std::size_t>(put);
    }
    return 0;
}

} // namespace

std::shared_ptr<FileBuffer> readFile(std::string_view path, std::uint32_t extraBytes)
{
    char normalized[FileControl::kPathBufferSize];
    FileControl::normalizePath(normalized, path);
    const OpenFile file(FileUtil::open(normalized, FileControl::kRead, kReadMode));
    if (!file.isOpen()) return {};
    const std::int64_t size = measure(file.get());
    // FileBuffer is given a 32-bit size, so a file above 2147483647 bytes is refused. Every
    // failure in this function gives an empty pointer, without an error code.
    if (size < 0 || size > INT32_MAX) return {};

    // The extra bytes follow the content and are not counted in the size: a 100-byte file with 1
    // extra byte allocates 101 and reports 100. Nothing here writes to them.
    auto* data =
        static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(static_cast<std::uint64_t>(size) + extraBytes, 0));
    if (data == nullptr) return {};
    if (readAll(file.get(), data, static_cast<std::size_t>(size)) < 0) {
        // No FileBuffer owns the memory yet, so it has to be released by hand on this path.
        orlet::OlMemoryProvider::deallocate(data);
        return {};
    }
    return std::make_shared<FileBuffer>(data, static_cast<std::int32_t>(size));
}

std::int32_t readFileAt(std::string_view path, std::int64_t offset, void* buffer, std::int32_t length)
{
    const OpenFile file(FileUtil::open(path, FileControl::kRead, kReadMode));
    if (!file.isOpen()) return file.get();
    const std::int64_t size = lseek(file.get(), 0, 2);
    if (size < 0) return static_cast<std::int32_t>(size);
    // Starting at or past the end is not an error; it reads nothing.
    if (offset >= size || length <= 0) return 0;
    const std::int64_t position = lseek(file.get(), offset, 0);
    if (position < 0) return static_cast<std::int32_t>(position);

    // The request is clipped to what the file holds: offset 90 with length 50 in a 100-byte file
    // reads 10 bytes. It never exceeds `length`, so the final cast cannot overflow.
    const std::int64_t wanted = std::min<std::int64_t>(length, size - offset);
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::int64_t done = 0;
    while (done < wanted) {
        const std::int32_t got = read(file.get(), bytes + done, static_cast<std::size_t>(wanted - done));
        if (got < 0) return got;
        if (got == 0) break; // shortened meanwhile: what was there
        done += got;
    }
    return static_cast<std::int32_t>(done);
}

std::int32_t writeFile(std::string_view path, const void* data, std::size_t length, std::uint32_t mode)
{
    // The old content is gone as soon as the open succeeds, so a write failing midway leaves a
    // partial file. Use replaceFile where the old content must survive that.
    const OpenFile file(FileUtil::open(path, kWriteFlags | FileControl::kTruncate, mode));
    if (!file.isOpen()) return file.get();
    return writeAll(file.get(), static_cast<const std::uint8_t*>(data), length);
}

std::int32_t replaceFile(std::string_view path, const void* data, std::size_t length, std::uint32_t mode)
{
    // The temporary sits in the target's own folder, so the final step can be a plain rename
    // instead of a copy across file systems.
    const std::string temporary = std::string(path) + ".tmp";
    std::int32_t result = 0;
    {
        const OpenFile file(FileUtil::open(temporary, kWriteFlags | FileControl::kTruncate, mode));
        if (!file.isOpen()) return file.get();
        result = writeAll(file.get(), static_cast<const std::uint8_t*>(data), length);
        // The data is flushed before the rename, so the target's name does not come to point at
        // content that is not yet on disk.
        if (result == 0) commit(file.get());
    }
    if (result == 0) result = FileControl::rename(temporary, path, true);
    // This clears the temporary after a failed write or rename. The rename can also fail at its
    // folder flush, when the new content is already in place, so an error does not prove the
    // target is unchanged.
    if (result < 0) FileControl::unlink(temporary);
    return result;
}

std::int32_t writeFileAt(std::string_view path, std::int64_t offset, const void* data, std::size_t length,
                         std::uint32_t mode)
{
    // Opened without truncation: writing 10 bytes at offset 100 of a 300-byte file leaves the
    // other 290 as they were.
    const OpenFile file(FileUtil::open(path, kWriteFlags, mode));
    if (!file.isOpen()) return file.get();
    const std::int64_t position = lseek(file.get(), offset, 0);
    if (position < 0) return static_cast<std::int32_t>(position);
    return writeAll(file.get(), static_cast<const std::uint8_t*>(data), length);
}

std::int32_t copyFile(std::string_view source, std::string_view target, std::uint32_t mode, bool commitTarget)
{
    const std::int32_t made = makeParentDirectories(target, mode);
    if (made < 0) return made;
    // The source is opened and measured before the target is truncated, so a missing or unreadable
    // source leaves an existing target alone.
    const OpenFile from(FileUtil::open(source, FileControl::kRead, kReadMode));
    if (!from.isOpen()) return from.get();
    const std::int64_t size = measure(from.get());
    if (size < 0) return static_cast<std::int32_t>(size);
    const OpenFile to(FileUtil::open(target, kWriteFlags | FileControl::kTruncate, mode));
    if (!to.isOpen()) return to.get();

    std::uint8_t block[kCopyBlock];
    // The size measured at the start bounds the copy, so bytes appended meanwhile are not taken. A
    // 150000-byte file goes in blocks of 65536, 65536 and 18928 when reads come back full.
    for (std::int64_t remaining = size; remaining > 0;) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(remaining, kCopyBlock));
        const std::int32_t got = read(from.get(), block, wanted);
        if (got < 0) return got;
        if (got == 0) return ErrorCode::kUnknown; // the source shrank: the copy would be short
        const std::int32_t put = writeAll(to.get(), block, static_cast<std::size_t>(got));
        if (put < 0) return put;
        remaining -= got;
    }
    if (commitTarget) commit(to.get());
    return 0;
}

std::int32_t calcFilesMd5(std::string_view path, std::uint8_t (&digest)[16])
{
    // Cleared first, so a caller that gets an error finds zeros and not an earlier digest.
    std::memset(digest, 0, sizeof digest);
    const OpenFile file(FileUtil::open(path, FileControl::kRead, kReadMode));
    // A file that cannot be read has no digest; the digest of empty input
    // would pass for the digest of an empty file.
    if (!file.isOpen()) return file.get();

    auto* piece = static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(kDigestPiece, 0));
    if (piece == nullptr) return ErrorCode::fromErrno(ENOMEM);
    MD5 context;
    std::int32_t got = 0;
    while ((got = read(file.get(), piece, kDigestPiece)) > 0) MD5::update(context, piece, got);
    orlet::OlMemoryProvider::deallocate(piece);
    // The loop ends on 0 at the end of the file or on a negative error; only the first may produce
    // a digest. The piece is already released for both.
    if (got < 0) return got;
    MD5::final(context, digest);
    return 0;
}

} // namespace FileUtil
} // namespace dravel::fw::util
