/*
 * Keeps whole files as byte vectors in memory and serves descriptor-style calls on them; the disk
 * is touched only by load and commit. A name must be loaded first, since open does not add
 * records. A descriptor is the record's index in files_, which openRecord checks and turns back
 * into the record. The stored digest describes what the disk last held, and commit compares
 * against it. Entry points such as read and commit take the one mutex, while find and openRecord
 * rely on the caller holding it.
 */
#include "dravel/fw/db/MemFile.h"

#include <algorithm>
#include <cstring>

#include "DurableFile.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/MD5.h"

namespace dravel::fw::util {
namespace {

// Serves to detect changes: contents with equal digests are taken as equal.
std::array<std::uint8_t, 16> digestOf(const std::vector<std::uint8_t>& contents)
{
    return MD5::digest(contents.data(), contents.size());
}

std::string withSuffix(const std::string& path, std::string_view suffix)
{
    std::string out = path;
    out += suffix;
    return out;
}

} // namespace

MemFile::Data* MemFile::find(std::string_view name) const
{
    for (const auto& file : files_) {
        if (file->name == name) return file.get();
    }
    return nullptr;
}

// Tells two failures apart: an index outside the list is kErrorNoFile, a known file that is not
// open is kErrorNotOpen. `error` is left alone on success.
MemFile::Data* MemFile::openRecord(std::int32_t descriptor, std::int32_t& error) const
{
    if (descriptor < 0 || std::size_t(descriptor) >= files_.size()) {
        error = kErrorNoFile;
        return nullptr;
    }
    Data* file = files_[std::size_t(descriptor)].get();
    if (file->openHandle == 0) {
        error = kErrorNotOpen;
        return nullptr;
    }
    return file;
}

void MemFile::load(std::string_view name, std::string_view diskPath)
{
    std::lock_guard lock(mutex_);
    // A second load of the same name is ignored, so changes not yet committed are not replaced by
    // the disk's contents.
    if (find(name) != nullptr) return;
    auto file = std::make_shared<Data>();
    file->name = name;
    file->diskPath = diskPath;
    // If the file cannot be read, the record is still added, marked as not existing, so that a
    // later open with kCreate can bring it to life.
    if (const auto buffer = FileUtil::readFile(diskPath, 0)) {
        file->exists = true;
        file->contents.assign(buffer->data, buffer->data + buffer->size);
        if (!file->contents.empty()) file->digest = digestOf(file->contents);
    }
    files_.push_back(std::move(file));
}

std::int32_t MemFile::open(std::string_view name, std::int32_t flags)
{
    std::lock_guard lock(mutex_);
    for (std::size_t index = 0; index < files_.size(); ++index) {
        Data& file = *files_[index];
        if (file.name != name) continue;
        if (!file.exists && (flags & kCreate) == 0) return kErrorNoFile;
        // A file has one opener at a time; the second gets an error until close.
        if (file.openHandle != 0) return kErrorAlreadyOpen;
        if ((flags & kCreate) != 0) file.exists = true;
        file.openHandle = kOpenHandle;
        file.openFlags = flags;
        file.position = 0;
        // kTruncate without kWrite leaves the contents alone.
        if ((flags & kWrite) != 0 && (flags & kTruncate) != 0) file.contents.clear();
        return std::int32_t(index);
    }
    return kErrorNoFile;
}

std::int32_t MemFile::read(std::int32_t descriptor, void* destination, std::int32_t length)
{
    std::lock_guard lock(mutex_);
    std::int32_t error = 0;
    Data* file = openRecord(descriptor, error);
    if (file == nullptr) return error;
    const std::int64_t size = std::int64_t(file->contents.size());
    if (length <= 0 || file->position >= size) return 0;
    // Cuts the read at the end of the contents: with 100 bytes, position 90 and length 32, 10
    // bytes are copied and 10 is returned.
    const std::int64_t count = std::min<std::int64_t>(length, size - file->position);
    std::memcpy(destination, file->contents.data() + file->position, std::size_t(count));
    file->position += count;
    return std::int32_t(count);
}

std::int32_t MemFile::write(std::int32_t descriptor, const void* source, std::int32_t length)
{
    std::lock_guard lock(mutex_);
    std::int32_t error = 0;
    Data* file = openRecord(descriptor, error);
    if (file == nullptr) return error;
    if (length <= 0) return 0;
    // Writing past the end fills the gap with zeros: with 10 bytes, position 20 and length 5, the
    // file grows to 25 bytes and bytes 10 to 19 are 0.
    const std::size_t end = std::size_t(file->position) + std::size_t(length);
    if (file->contents.size() < end) file->contents.resize(end, 0);
    std::memcpy(file->contents.data() + file->position, source, std::size_t(length));
    file->position = std::int64_t(end);
    return length;
}

// Origin 0 counts from the start and 2 from the end; other origins return 0 and leave the
// position. A target past the end is accepted, after which read returns 0 and write fills the gap.
std::int64_t MemFile::seek(std::int32_t descriptor, std::int64_t offset, int origin)
{
    std::lock_guard lock(mutex_);
    std::int32_t error = 0;
    Data* file = openRecord(descriptor, error);
    if (file == nullptr) return error;
    std::int64_t target = 0;
    switch (origin) {
    case 0:
        target = offset;
        break;
    case 2:
        target = std::int64_t(file->contents.size()) + offset;
        break;
    default:
        return 0;
    }
    // A target before the start is refused and the position kept: 10 bytes, origin 2 and offset
    // -12 would give -2.
    if (target < 0) return kErrorNotOpen;
    file->position = target;
    return target;
}

// Writes nothing to disk; that waits for commit.
void MemFile::close(std::int32_t descriptor)
{
    std::lock_guard lock(mutex_);
    if (descriptor < 0 || std::size_t(descriptor) >= files_.size()) return;
    files_[std::size_t(descriptor)]->openHandle = 0;
}

bool MemFile::exists(std::string_view name) const
{
    std::lock_guard lock(mutex_);
    const Data* file = find(name);
    return file != nullptr && file->exists;
}

std::int64_t MemFile::size(std::string_view name) const
{
    std::lock_guard lock(mutex_);
    const Data* file = find(name);
    if (file == nullptr || !file->exists) return kErrorNoFile;
    return std::int64_t(file->contents.size());
}

// Changes memory only, and the disk files go at the next commit. The record stays in the list, so
// the descriptors of other files keep their meaning.
std::int32_t MemFile::markMissing(std::string_view name)
{
    std::lock_guard lock(mutex_);
    Data* file = find(name);
    if (file == nullptr) return kErrorNoFile;
    file->exists = false;
    file->contents.clear();
    return 0;
}

std::int32_t MemFile::readAt(std::string_view name, std::int64_t offset, void* destination, std::int32_t length)
{
    // One lock for the whole read: the thumbnail readers share the image
    // with the exec thread, and an open/read/close in separate steps would
    // collide with their own opens.
    std::lock_guard lock(mutex_);
    const Data* file = find(name);
    if (file == nullptr || !file->exists) return kErrorNoFile;
    // Refused while someone holds the file open, as a writer may be partway through changing it.
    if (file->openHandle != 0) return kErrorAlreadyOpen;
    const std::int64_t size = std::int64_t(file->contents.size());
    if (offset < 0) return kErrorNotOpen;
    if (length <= 0 || offset >= size) return 0;
    const std::int64_t count = std::min<std::int64_t>(length, size - offset);
    std::memcpy(destination, file->contents.data() + offset, std::size_t(count));
    return std::int32_t(count);
}

std::int32_t MemFile::commit(std::string_view name)
{
    std::lock_guard lock(mutex_);
    Data* file = find(name);
    if (file == nullptr) return kErrorNoFile;
    // The same rule guards the disk: an open file may be half written and must be closed before it
    // is committed.
    if (file->openHandle != 0) return kErrorAlreadyOpen;
    const std::string previousPath = withSuffix(file->diskPath, kPreviousSuffix);
    if (!file->exists) {
        // A removal takes the previous generation along: left alone, it would
        // be put back in place of the missing file at the next start.
        const std::int32_t result =
            db::DurableFile::removeAll(file->diskPath, previousPath, withSuffix(file->diskPath, kTemporarySuffix));
        // Forgets the old contents, so that a file created again with the same bytes is written
        // and not taken for unchanged.
        if (result == 0) file->digest = {};
        return result;
    }
    const auto digest = digestOf(file->contents);
    // Skipping an unchanged file also preserves the previous generation, which a needless
    // replacement would overwrite with a copy of the current one.
    if (digest == file->digest) return 0;
    const std::string temporaryPath = withSuffix(file->diskPath, kTemporarySuffix);
    std::int32_t result = db::DurableFile::writeFlushed(temporaryPath, file->contents.data(), file->contents.size());
    if (result == 0) result = db::DurableFile::commitReplacement(temporaryPath, file->diskPath, previousPath);
    if (result != 0) return result;
    // Updated only after both steps succeeded, so a commit that failed is tried again by the next
    // call.
    file->digest = digest;
    return 0;
}

} // namespace dravel::fw::util
