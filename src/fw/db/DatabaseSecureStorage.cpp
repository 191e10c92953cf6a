// The save container: opening, the directory, reads, digests and repair.
// Rebuilding it for a write or a removal is in DatabaseSecureStorage_write.cpp.
#include "dravel/fw/db/DatabaseSecureStorage.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "DamagedPair.h"
#include "DurableFile.h"
#include "SecureStorageDirectory.h"
#include "dravel/fw/db/SaveKeys.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/MD5.h"

namespace dravel::fw::db {
namespace {

namespace Dir = SecureStorageDirectory;
namespace FileControl = util::FileControl;
namespace FileUtil = util::FileUtil;
using util::MemFile;

// The container is hashed and entries are read in pieces of 1 MiB, so hashing a large one needs
// only this much buffer.
constexpr std::int32_t kDigestPiece = 1024 * 1024;

// One key text for all containers of the process. It can change while they are open, so it is read
// anew for each encode or decode and only under the mutex.
struct KeySetting {
    std::mutex mutex;
    std::string text = SaveKeys::kDefaultDirectoryKeyText;
};

KeySetting& keySetting()
{
    static KeySetting setting;
    return setting;
}

// The digest stored in `bytes` matches the digest of bytes 16 to the end.
bool digestMatches(const std::uint8_t* bytes, std::size_t length)
{
    // A file no longer than the digest has nothing to hash, and the subtraction below would wrap
    // for a shorter one.
    if (length <= Dir::kDigestSize) return false;
    const MD5::Digest digest = MD5::digest(bytes + Dir::kDigestSize, length - Dir::kDigestSize);
    return std::memcmp(digest.data(), bytes, Dir::kDigestSize) == 0;
}

// A container file whose digest matches and whose directory this build
// reads and finds inside the file.
bool isWholeFile(const std::string& path, const char* keyText)
{
    const auto file = FileUtil::readFile(path, 0);
    // The digest is tested first, so the directory is decoded only from bytes that match it.
    if (!file || !digestMatches(file->data, std::size_t(file->size))) return false;
    Dir::Directory directory;
    return Dir::decode(file->data, std::size_t(file->size), keyText, directory) == 0 &&
           Dir::fitsWithin(directory, file->size);
}

} // namespace

void DatabaseSecureStorage::setDirectoryKeyText(std::string_view keyText)
{
    std::lock_guard lock(keySetting().mutex);
    keySetting().text = keyText;
}

std::string DatabaseSecureStorage::directoryKeyText()
{
    std::lock_guard lock(keySetting().mutex);
    // The copy is made under the lock, so a caller's c_str() stays valid when another thread sets
    // a new key.
    return keySetting().text;
}

// In memory mode path_ names the image inside memFile_ while diskPath_ stays the real file;
// otherwise both are the same. Reads go through path_, the recovery steps through diskPath_.
DatabaseSecureStorage::DatabaseSecureStorage(bool memoryMode, std::string_view diskPath)
    : memoryMode_(memoryMode),
      diskPath_(diskPath),
      path_(memoryMode ? std::string(kMemFileName) : std::string(diskPath)),
      directory_(std::make_unique<Dir::Directory>())
{
    // A whole temporary file is tried before the previous generation. Once it is in place, the
    // next step finds a container and does nothing.
    recoverInterruptedCommit();
    // Before anything creates a container: an empty one made first would
    // pass the check and the next save would overwrite the whole ".pre".
    restoreMissingFromPrevious();
    if (memoryMode_) {
        memFile_ = std::make_unique<MemFile>();
        memFile_->load(path_, diskPath_);
    }
    // Only the result 1 means a new container: 0 is an existing one and a negative value a
    // failure, which leaves this false.
    createdNew_ = createIfMissing() > 0;
}

DatabaseSecureStorage::~DatabaseSecureStorage() = default;

// --- directory ---------------------------------------------------------------

std::int32_t DatabaseSecureStorage::readHead(std::vector<std::uint8_t>& head)
{
    // The smaller head is read first, because its layout field tells whether a larger one exists.
    // Asking for the larger size at once would fail on a small container of the original layout.
    head.assign(Dir::kOriginalHeadSize, 0);
    if (readAt(0, head.data(), std::int32_t(head.size())) != std::int32_t(head.size())) {
        return kDirectoryReadFailed;
    }
    const std::uint32_t layout = Dir::peekLayout(head.data(), directoryKeyText().c_str());
    if (layout == Dir::kLayoutExtended) {
        head.resize(Dir::kLargestHeadSize);
        // Reads again from offset 0, so the buffer holds one complete extended head.
        if (readAt(0, head.data(), std::int32_t(head.size())) != std::int32_t(head.size())) {
            return kDirectoryReadFailed;
        }
    }
    return 0;
}

std::int32_t DatabaseSecureStorage::loadDirectory()
{
    const std::string key = directoryKeyText();
    if (memoryMode_) {
        // The cache holds the raw head bytes, not the decoded form, so each call decodes the
        // directory anew with the current key.
        if (directoryCache_.empty()) {
            const std::int32_t read = readHead(directoryCache_);
            if (read < 0) {
                // A failed read leaves a zero-filled buffer, which the next call would take for a
                // cached head if it were not cleared.
                directoryCache_.clear();
                return read;
            }
        }
        const std::int32_t ret = Dir::decode(directoryCache_.data(), directoryCache_.size(), key.c_str(), *directory_);
        DRAVEL_ASSERT(ret >= 0);
        if (ret < 0) return kDirectoryBad;
        // The head size of the container as it is stored. directory_->headSize() can move away
        // from it when createEntry() switches the layout.
        storedHeadSize_ = directory_->headSize();
        return checkBounds(*directory_);
    }
    // On disk the whole file is hashed once and not again on later loads. Creating, removing or
    // restoring the container clears the flag and so forces a new check.
    if (!verified_.load()) {
        const std::int32_t verified = verifyDigest();
        // A mismatch is passed on as kDirectoryBad, so damage has one code for callers, while read
        // errors keep their own.
        if (verified != 0) return verified == kDigestMismatch ? kDirectoryBad : verified;
        verified_.store(true);
    }
    std::vector<std::uint8_t> head;
    const std::int32_t read = readHead(head);
    if (read < 0) return read;
    if (Dir::decode(head.data(), head.size(), key.c_str(), *directory_) < 0) return kDirectoryBad;
    storedHeadSize_ = directory_->headSize();
    return checkBounds(*directory_);
}

std::int32_t DatabaseSecureStorage::checkBounds(const Dir::Directory& directory)
{
    if (Dir::fitsWithin(directory, getContainerSize())) return 0;
    debugPrint("save container <%s> has an entry outside it\n", path_.c_str());
    return kDirectoryBad;
}

std::int64_t DatabaseSecureStorage::count() const
{
    return directory_->count;
}

const DatabaseSecureStorage::Entry& DatabaseSecureStorage::entryAt(std::int64_t position) const
{
    // A position outside the entries, including a negative one, throws std::out_of_range.
    return directory_->entries.at(std::size_t(position));
}

DatabaseSecureStorage::Entry* DatabaseSecureStorage::findEntry(std::string_view name)
{
    // Looks at the first `count` entries only, so the used entries have to sit together at the
    // front.
    for (std::int64_t i = 0; i < directory_->count; ++i) {
        Entry& entry = directory_->entries[std::size_t(i)];
        // The length is bounded, so a stored name without a NUL is not read past its field.
        if (std::string_view(entry.name, strnlen(entry.name, Dir::kNameSize)) == name) return &entry;
    }
    return nullptr;
}

DatabaseSecureStorage::Entry* DatabaseSecureStorage::createEntry(std::string_view name)
{
    if (name.empty()) return nullptr;
    const std::int64_t size = getContainerSize();
    if (size < 0) return nullptr;
    // The result points into directory_ and describes the new entry only until the next
    // loadDirectory().
    auto free = std::find_if(directory_->entries.begin(), directory_->entries.begin() + directory_->capacity(),
                             [](const Entry& entry) { return !entry.inUse(); });
    if (free == directory_->entries.begin() + directory_->capacity()) {
        // A full directory can grow once, from the original to the extended layout; when the
        // extended one is full too, no entry is made.
        if (directory_->layout != Dir::kLayoutOriginal) return nullptr;
        // The next write rebuilds the container with the larger head.
        directory_->layout = Dir::kLayoutExtended;
        // The first slot beyond the original capacity is the next free one, since all before it
        // are in use.
        free = directory_->entries.begin() + Dir::kOriginalCapacity;
    }
    *free = Entry{};
    // A name over kMaxNameLength is cut; the fresh Entry supplies the zeros after it.
    std::memcpy(free->name, name.data(), std::min(name.size(), kMaxNameLength));
    // The entry starts empty at the end of the container. It takes up no bytes there and passes
    // the bounds test in readEntry() before any data is written.
    free->offset = size;
    free->size = 0;
    directory_->count += 1;
    return &*free;
}

// --- reads ----------------------------------------------------------------------

std::int32_t DatabaseSecureStorage::readAt(std::int64_t offset, void* destination, std::int32_t length)
{
    if (memoryMode_) return memFile_->readAt(path_, offset, destination, length);
    return FileUtil::readFileAt(path_, offset, destination, length);
}

std::int32_t DatabaseSecureStorage::readEntry(const Entry& entry, std::vector<std::uint8_t>& data)
{
    data.clear();
    const std::int64_t size = getContainerSize();
    if (size < 0) return std::int32_t(size);
    // The last test subtracts because offset + size could overflow. In a container of 100 bytes,
    // an entry at 90 with size 10 passes and one with size 11 does not.
    if (entry.offset < 0 || entry.size < 0 || entry.offset > size || entry.size > size - entry.offset) {
        return kDirectoryBad;
    }
    data.resize(std::size_t(entry.size));
    std::int64_t done = 0;
    while (done < entry.size) {
        const auto piece = std::int32_t(std::min<std::int64_t>(entry.size - done, kDigestPiece));
        const std::int32_t got = readAt(entry.offset + done, data.data() + done, piece);
        // The bounds test has passed, so a read of 0 bytes means the data ended early. It is
        // reported as a failed read, and no partial data is left for the caller.
        if (got <= 0) {
            data.clear();
            return got < 0 ? got : kDirectoryReadFailed;
        }
        done += got;
    }
    return 0;
}

bool DatabaseSecureStorage::hasContent()
{
    std::vector<std::uint8_t> piece(kDigestPiece);
    // Ends at the first non-zero byte and reads to the end only when all bytes are zero. A read
    // error gives false, just like the end of the data.
    for (std::int64_t offset = 0;; offset += kDigestPiece) {
        const std::int32_t got = readAt(offset, piece.data(), kDigestPiece);
        if (got <= 0) return false;
        // Only the first `got` bytes belong to this piece; the rest of the buffer may still hold
        // the one before.
        if (std::any_of(piece.begin(), piece.begin() + got, [](std::uint8_t b) { return b != 0; })) return true;
    }
}

// --- digests ------------------------------------------------------------------------

std::int32_t DatabaseSecureStorage::computeDigest(std::uint8_t (&digest)[16])
{
    const std::int64_t size = getContainerSize();
    if (size < 0) return std::int32_t(size);
    // Too short to hold anything but a digest: this counts as damage and not as a read error, so
    // checkOrRepair() will act on it.
    if (size <= std::int64_t(Dir::kDigestSize)) return kDigestMismatch;
    std::vector<std::uint8_t> piece(kDigestPiece);
    MD5 context;
    // Starts behind the stored digest, which cannot cover itself, and advances by what was really
    // read, so short reads do no harm.
    for (std::int64_t offset = Dir::kDigestSize; offset < size;) {
        const std::int32_t got = readAt(offset, piece.data(), kDigestPiece);
        if (got < 0) return got;
        if (got == 0) return kDirectoryReadFailed;
        MD5::update(context, piece.data(), got);
        offset += got;
    }
    MD5::final(context, digest);
    return 0;
}

std::int32_t DatabaseSecureStorage::verifyDigest()
{
    std::uint8_t computed[16];
    std::uint8_t stored[16];
    std::int32_t result = computeDigest(computed);
    if (result == 0 && readAt(0, stored, sizeof stored) != std::int32_t(sizeof stored)) result = kDigestMismatch;
    if (result == 0 && std::memcmp(computed, stored, sizeof stored) != 0) result = kDigestMismatch;
    if (result == kDigestMismatch) debugPrint("md5 error <%s>\n", path_.c_str());
    return result;
}

// --- creation, removal and repair ------------------------------------------------------

std::int32_t DatabaseSecureStorage::writeWholeContainer(const std::vector<std::uint8_t>& bytes)
{
    if (memoryMode_) {
        // Memory mode rewrites the image only; commit() is what carries it to the disk.
        const std::int32_t fd =
            memFile_->open(path_, MemFile::kRead | MemFile::kWrite | MemFile::kCreate | MemFile::kTruncate);
        if (fd < 0) return fd;
        onPrevWrite(std::int32_t(bytes.size()));
        const std::int32_t wrote = memFile_->write(fd, bytes.data(), std::int32_t(bytes.size()));
        memFile_->close(fd);
        return wrote < 0 ? wrote : 0;
    }
    // The bytes are written and flushed under another name and then renamed, so path_ names either
    // the old container or the complete new one. If the process stops before the rename,
    // recoverInterruptedCommit() can use the temporary file when no container is there.
    const std::string temporary = temporaryPath();
    std::int32_t result = DurableFile::writeFlushed(temporary, bytes.data(), bytes.size());
    if (result == 0) result = FileControl::rename(temporary, path_, true);
    return result;
}

std::int32_t DatabaseSecureStorage::createIfMissing()
{
    const bool present = memoryMode_ ? memFile_->exists(path_) : FileControl::getFileSize(path_) >= 0;
    if (present) return 0;
    Dir::Directory empty;
    std::vector<std::uint8_t> bytes(empty.headSize());
    // The head is encoded before hashing, because the digest covers everything behind it and is
    // put in front last.
    Dir::encode(empty, bytes.data(), directoryKeyText().c_str());
    const MD5::Digest digest = MD5::digest(bytes.data() + Dir::kDigestSize, bytes.size() - Dir::kDigestSize);
    std::memcpy(bytes.data(), digest.data(), digest.size());
    const std::int32_t result = writeWholeContainer(bytes);
    if (result < 0) {
        removeContainer();
        return result;
    }
    *directory_ = empty;
    storedHeadSize_ = empty.headSize();
    // The cached head and the verified flag describe the container before this one, so the next
    // load has to read and hash again.
    directoryCache_.clear();
    verified_.store(false);
    return 1;
}

std::int32_t DatabaseSecureStorage::removeContainer()
{
    directoryCache_.clear();
    verified_.store(false);
    if (memoryMode_) return memFile_->markMissing(path_);
    // The previous generation and the temporary file go as well, or the next constructor would
    // bring the removed data back from them.
    return DurableFile::removeAll(path_, previousPath(), temporaryPath());
}

std::int64_t DatabaseSecureStorage::getContainerSize()
{
    if (memoryMode_) return memFile_->size(path_);
    return FileControl::getFileSize(path_);
}

std::int32_t DatabaseSecureStorage::commit()
{
    if (!memoryMode_) return 0;
    const std::int32_t committed = memFile_->commit(path_);
    // A failed commit can leave no file at diskPath_, and a whole temporary file then takes its
    // place. The caller still gets the commit's own error.
    if (committed != 0) recoverInterruptedCommit();
    return committed;
}

void DatabaseSecureStorage::recoverInterruptedCommit()
{
    // An existing container is left alone here, even a damaged one; the temporary file only fills
    // a gap.
    if (FileControl::getFileSize(diskPath_) >= 0) return;
    const std::string temporary = temporaryPath();
    // The write may have been cut short, so the file has to prove whole before it takes the
    // container's name.
    if (!isWholeFile(temporary, directoryKeyText().c_str())) return;
    const std::int32_t installed = FileControl::rename(temporary, diskPath_, true);
    debugPrint("save container <%s> put in place from <%s>: %d\n", diskPath_.c_str(), temporary.c_str(), installed);
}

void DatabaseSecureStorage::restoreMissingFromPrevious()
{
    if (FileControl::getFileSize(diskPath_) >= 0 || !isWholeFile(previousPath(), directoryKeyText().c_str())) return;
    const std::int32_t restored = restoreFromPrevious();
    debugPrint("save container <%s> missing, put back from <%s>: %d\n", diskPath_.c_str(), previousPath().c_str(),
               restored);
}

std::int32_t DatabaseSecureStorage::restoreFromPrevious()
{
    const auto previous = FileUtil::readFile(previousPath(), 0);
    if (!previous) return kErrorNoFile;
    const std::vector<std::uint8_t> bytes(previous->data, previous->data + previous->size);
    // The disk copy is put back first in both modes, so that a commit of a
    // memory image never retires the damaged file over the good previous one.
    const std::string temporary = temporaryPath();
    std::int32_t result = DurableFile::writeFlushed(temporary, bytes.data(), bytes.size());
    if (result == 0) result = FileControl::rename(temporary, diskPath_, true);
    // Null while the constructor puts a missing container back: the image
    // is loaded from the disk copy afterwards.
    if (result == 0 && memFile_ != nullptr) result = writeWholeContainer(bytes);
    // Done after a failure too, since the disk file may already have been replaced when a later
    // step failed.
    directoryCache_.clear();
    verified_.store(false);
    return result;
}

// 0 when the container is sound or in a layout this build leaves alone,
// kDirectoryBad when it is missing or damaged, else the read error.
std::int32_t DatabaseSecureStorage::examineCurrent()
{
    if (getContainerSize() < 0) return kDirectoryBad;
    const std::int32_t verified = verifyDigest();
    if (verified != 0) return verified == kDigestMismatch ? kDirectoryBad : verified;
    std::vector<std::uint8_t> head;
    if (readHead(head) < 0) return kDirectoryBad;
    const std::string key = directoryKeyText();
    const std::uint32_t layout = Dir::peekLayout(head.data(), key.c_str());
    // The digest matches, so this is a sound container in an unfamiliar layout. Returning 0 keeps
    // checkOrRepair() from replacing it.
    if (layout != Dir::kLayoutOriginal && layout != Dir::kLayoutExtended) return 0;
    // Decoded into a local directory, so the check leaves directory_ and its entries unchanged.
    Dir::Directory directory;
    if (Dir::decode(head.data(), head.size(), key.c_str(), directory) < 0) return kDirectoryBad;
    return checkBounds(directory);
}

std::int32_t DatabaseSecureStorage::checkOrRepair()
{
    recoverInterruptedCommit();
    const std::int32_t current = examineCurrent();
    // Only damage or absence leads to a repair. After a read error the container may still be
    // intact, and replacing it would lose it.
    if (current != kDirectoryBad) return current;
    if (isWholeFile(previousPath(), directoryKeyText().c_str())) {
        const std::int32_t restored = restoreFromPrevious();
        if (restored != 0) debugPrint("save container <%s> not restored: %d\n", diskPath_.c_str(), restored);
        return restored;
    }
    // Both files have to be out of the way before removeContainer() deletes whatever still has
    // their names. When a move fails, this returns first and nothing is deleted.
    const std::int32_t kept = DamagedPair::keepAside(diskPath_, previousPath());
    if (kept != 0) return kept;
    // In memory mode this marks the image as missing; otherwise createIfMissing() would find it
    // present and keep the damaged content.
    removeContainer();
    const std::int32_t created = createIfMissing();
    if (created < 0) {
        debugPrint("save container <%s> could not be created: %d\n", diskPath_.c_str(), created);
        return created;
    }
    // Differs from 0 so that the caller can tell a new, empty container from a sound or restored
    // one.
    return kRecreated;
}

void DatabaseSecureStorage::onPrevWrite(std::int32_t length)
{
    debugPrint("onPrevWrite reqsize = %d\n", length);
}

} // namespace dravel::fw::db
