// Rebuilding the save container for a write or a removal. The new container
// is the new head, the data before the changed entry, the data after it and
// the new data, so the data stays free of gaps and the changed entry moves
// to the end.
#include <algorithm>
#include <cstring>
#include <new>

#include "DurableFile.h"
#include "SecureStorageDirectory.h"
#include "dravel/fw/db/DatabaseSecureStorage.h"
#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/MD5.h"

namespace dravel::fw::db {
namespace {

namespace Dir = SecureStorageDirectory;
namespace FileControl = util::FileControl;
namespace FileUtil = util::FileUtil;
using util::MemFile;

// writeRebuilt asks for the 1 MiB block first and falls back to 64 KiB if that allocation fails.
constexpr std::size_t kCopyBlock = 1024 * 1024;
constexpr std::size_t kSmallCopyBlock = 64 * 1024;

// The container ended before the data its directory describes.
constexpr std::int32_t kCopySourceShort = -4;

} // namespace

// What a rebuild keeps: old bytes [oldHeadSize, changedOffset) and
// [changedOffset + changedSize, containerSize), behind a head of
// directory.headSize() bytes.
struct DatabaseSecureStorage::RebuildPlan {
    Dir::Directory directory;
    std::int64_t oldHeadSize = 0;
    std::int64_t changedOffset = 0;
    std::int64_t changedSize = 0;
    std::int64_t containerSize = 0;

    // rebuild checks the changed range against the old head and the container size first, so
    // neither kept length is negative. With an old head of 100, a container of 500 and 50 changed
    // bytes at 300, 200 bytes are kept before and 150 after.
    std::int64_t keptBefore() const { return changedOffset - oldHeadSize; }
    std::int64_t keptAfter() const { return containerSize - changedOffset - changedSize; }
    std::int64_t newHeadSize() const { return std::int64_t(directory.headSize()); }
};

std::int32_t DatabaseSecureStorage::writeEntry(Entry* entry, const void* data, std::int64_t length)
{
    return rebuild(entry, data, length, false);
}

std::int32_t DatabaseSecureStorage::removeEntry(Entry* entry)
{
    return rebuild(entry, nullptr, 0, true);
}

// Works on a copy of the directory and installs it only after the container was rebuilt, so a
// failure leaves directory_ and storedHeadSize_ as they were. target must point into
// directory_->entries, because its index is found by pointer subtraction.
std::int32_t DatabaseSecureStorage::rebuild(Entry* target, const void* data, std::int64_t length, bool remove)
{
    // Cleared before any check, so even a rejected or failed call drops the earlier verification
    // result.
    verified_.store(false);
    if (target == nullptr || length < 0 || storedHeadSize_ == 0) return kDirectoryBad;
    const std::int64_t size = getContainerSize();
    if (size < 0) return std::int32_t(size);

    RebuildPlan plan;
    plan.oldHeadSize = std::int64_t(storedHeadSize_);
    plan.changedOffset = target->offset;
    plan.changedSize = target->size;
    plan.containerSize = size;
    // A directory that does not describe this container is not rebuilt on.
    if (plan.changedSize < 0 || plan.changedOffset < plan.oldHeadSize || plan.changedOffset > size ||
        plan.changedSize > size - plan.changedOffset) {
        return kDirectoryBad;
    }

    plan.directory = *directory_;
    Dir::Directory& next = plan.directory;
    const std::size_t targetIndex = std::size_t(target - directory_->entries.data());
    const std::int64_t headGrowth = plan.newHeadSize() - plan.oldHeadSize;
    for (std::int64_t i = 0; i < next.count; ++i) {
        Entry& entry = next.entries[std::size_t(i)];
        if (std::size_t(i) == targetIndex) continue;
        // Other entries shift by the change in head size, and those behind the changed entry also
        // close its gap. If the head grows from 100 to 120 and 50 bytes at 300 go away, an entry
        // at 200 moves to 220 and one at 350 to 320.
        entry.offset += headGrowth - (entry.offset > plan.changedOffset ? plan.changedSize : 0);
    }
    if (remove) {
        // Later entries move down one place, so their indices drop by one after a removal.
        std::copy(next.entries.begin() + targetIndex + 1, next.entries.begin() + next.count,
                  next.entries.begin() + targetIndex);
        next.count -= 1;
        next.entries[std::size_t(next.count)] = Entry{};
    } else {
        Entry& written = next.entries[targetIndex];
        // The new data goes directly behind both kept ranges: with the numbers above, 120 + 200 +
        // 150 gives offset 470.
        written.offset = plan.newHeadSize() + plan.keptBefore() + plan.keptAfter();
        written.size = length;
    }

    const std::int32_t result = memoryMode_ ? rebuildImage(plan, data, length) : rebuildFile(plan, data, length);
    if (result != 0) return result;
    *directory_ = next;
    storedHeadSize_ = next.headSize();
    return 0;
}

std::int32_t DatabaseSecureStorage::rebuildImage(const RebuildPlan& plan, const void* data, std::int64_t length)
{
    const std::int64_t total = plan.newHeadSize() + plan.keptBefore() + plan.keptAfter() + length;
    // The cap keeps the later casts of lengths to std::int32_t exact.
    if (total > INT32_MAX) return kErrorNoMemory;
    std::vector<std::uint8_t> image;
    try {
        image.resize(std::size_t(total));
    } catch (const std::bad_alloc&) {
        return kErrorNoMemory;
    }

    std::uint8_t* out = image.data() + plan.newHeadSize();
    const std::pair<std::int64_t, std::int64_t> ranges[] = {
        {plan.oldHeadSize, plan.keptBefore()},
        {plan.changedOffset + plan.changedSize, plan.keptAfter()},
    };
    for (const auto& [from, count] : ranges) {
        // Both kept ranges are read before the open below truncates path_. A short read counts as
        // a failure, since it would leave a hole in the image.
        if (count > 0 && readAt(from, out, std::int32_t(count)) != std::int32_t(count)) return kDirectoryReadFailed;
        out += count;
    }
    if (length > 0) std::memcpy(out, data, std::size_t(length));

    Dir::encode(plan.directory, image.data(), directoryKeyText().c_str());
    // The digest covers all bytes after its own field, so the head and the data must be in place
    // first.
    const MD5::Digest digest = MD5::digest(image.data() + Dir::kDigestSize, image.size() - Dir::kDigestSize);
    std::memcpy(image.data(), digest.data(), digest.size());

    const std::int32_t fd =
        memFile_->open(path_, MemFile::kRead | MemFile::kWrite | MemFile::kCreate | MemFile::kTruncate);
    if (fd < 0) return fd;
    std::int32_t result = 0;
    for (std::size_t done = 0; done < image.size() && result == 0;) {
        const auto chunk = std::int32_t(std::min<std::size_t>(image.size() - done, std::size_t(kWriteChunk)));
        onPrevWrite(chunk);
        const std::int32_t wrote = memFile_->write(fd, image.data() + done, chunk);
        if (wrote < 0) result = wrote;
        done += std::size_t(chunk);
    }
    memFile_->close(fd);
    if (result == 0) directoryCache_.assign(image.begin(), image.begin() + plan.newHeadSize());
    return result;
}

// Builds the new container in a temporary file and flushes it before it replaces path_, so an
// error up to that point leaves the old container untouched. The inner block ends the lifetime of
// both OpenFile objects before the temporary file is unlinked or committed.
std::int32_t DatabaseSecureStorage::rebuildFile(const RebuildPlan& plan, const void* data, std::int64_t length)
{
    const std::string temporary = temporaryPath();
    std::int32_t result = 0;
    {
        const FileUtil::OpenFile source(FileUtil::open(path_, FileControl::kRead, FileUtil::kReadMode));
        if (!source.isOpen()) return source.get();
        const FileUtil::OpenFile target(FileUtil::open(
            temporary, FileControl::kRead | FileControl::kWrite | FileControl::kCreate | FileControl::kTruncate,
            DurableFile::kFileMode));
        if (!target.isOpen()) return target.get();
        result = writeRebuilt(plan, data, length, source.get(), target.get());
        if (result == 0) result = DurableFile::flush(target.get());
    }
    if (result != 0) {
        // A partial rebuild is of no use to anyone and may fill the disk.
        FileControl::unlink(temporary);
        return result;
    }
    result = DurableFile::commitReplacement(temporary, path_, previousPath());
    // The caller still gets the commit's error after recovery, so rebuild keeps the old directory
    // in memory.
    if (result != 0) recoverInterruptedCommit();
    return result;
}

std::int32_t DatabaseSecureStorage::writeRebuilt(const RebuildPlan& plan, const void* data, std::int64_t length,
                                                 std::int32_t source, std::int32_t target)
{
    // The head is written first, but its digest field gets the final value only at the end, once
    // all later bytes have been hashed.
    std::vector<std::uint8_t> head(std::size_t(plan.newHeadSize()));
    Dir::encode(plan.directory, head.data(), directoryKeyText().c_str());
    MD5 digest;
    MD5::update(digest, head.data() + Dir::kDigestSize, std::int32_t(head.size() - Dir::kDigestSize));
    std::int32_t result = DurableFile::writeAll(target, head.data(), head.size());
    if (result != 0) return result;

    std::vector<std::uint8_t> block;
    try {
        block.resize(kCopyBlock);
    } catch (const std::bad_alloc&) {
        block.resize(kSmallCopyBlock);
    }
    const std::pair<std::int64_t, std::int64_t> ranges[] = {
        {plan.oldHeadSize, plan.keptBefore()},
        {plan.changedOffset + plan.changedSize, plan.keptAfter()},
    };
    for (const auto& [from, count] : ranges) {
        if (count <= 0) continue;
        const std::int64_t at = FileUtil::lseek(source, from, 0);
        if (at != from) return at < 0 ? std::int32_t(at) : kCopySourceShort;
        for (std::int64_t left = count; left > 0;) {
            // A read may return less than was asked, so the loop advances by what it got. With the
            // 1 MiB block and full reads, 2.5 MiB takes three rounds.
            const std::size_t wanted = std::size_t(std::min<std::int64_t>(left, std::int64_t(block.size())));
            const std::int32_t got = FileUtil::read(source, block.data(), wanted);
            if (got < 0) return got;
            // Without this exit, a source that ends early would keep the loop running forever.
            if (got == 0) return kCopySourceShort;
            result = DurableFile::writeAll(target, block.data(), std::size_t(got));
            if (result != 0) return result;
            MD5::update(digest, block.data(), got);
            left -= got;
        }
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (length > 0) {
        result = DurableFile::writeAll(target, bytes, std::size_t(length));
        if (result != 0) return result;
    }
    // MD5::update takes a 32-bit length, so the new data is hashed in pieces. It comes last
    // because the digest must see the bytes in file order.
    for (std::int64_t done = 0; done < length;) {
        const auto piece = std::int32_t(std::min<std::int64_t>(length - done, std::int64_t(kCopyBlock)));
        MD5::update(digest, bytes + done, piece);
        done += piece;
    }

    std::uint8_t sum[16];
    MD5::final(digest, sum);
    // Back to the start of the file, where the finished digest overwrites the field written with
    // the head.
    const std::int64_t start = FileUtil::lseek(target, 0, 0);
    if (start != 0) return start < 0 ? std::int32_t(start) : util::ErrorCode::kUnknown;
    return DurableFile::writeAll(target, sum, sizeof sum);
}

} // namespace dravel::fw::db
