// Open entries of a pack: descriptors, reads, seeks and directory walks.
// `lock_` covers each seek-and-read of the shared file position and every
// change of the descriptor map; copies from memory happen outside it.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "PackDescriptorSlots.h"
#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/PackFile.h"
#include "dravel/fw/util/Zlib.h"

namespace dravel::fw::util {

std::int32_t PackFile::loadStoredBytes(const Entry& entry, std::vector<std::uint8_t>& out)
{
    const std::int64_t offset = indexEnd_ + entry.dataOffset;
    // Checked against the file before anything is allocated: a damaged index
    // may state any size.
    const bool outside = offset < 0 || offset + entry.storedSize > fileSize_;
    if (!image_.empty()) {
        if (entry.storedSize < 0) return kErrorBadStoredSize;
        if (outside) return kErrorPastImageEnd;
        out.assign(image_.begin() + offset, image_.begin() + offset + entry.storedSize);
        applyXor(out.data(), out.size(), 0);
        return 0;
    }
    if (entry.storedSize < 0 || outside) return kErrorEntryUnreadable;
    out.resize(std::size_t(entry.storedSize));
    const std::lock_guard<std::mutex> guard(lock_);
    if (::lseek(fd_, offset, SEEK_SET) != offset || readAt(out.data(), out.size(), 0) < 0) return kErrorEntryUnreadable;
    return 0;
}

std::int32_t PackFile::open(std::string_view name)
{
    const std::int32_t index = findEntry(name);
    if (index < 0) return kErrorNotFound;
    const std::int32_t descriptor = PackDescriptorSlots::claim();
    if (descriptor < 0) return kErrorNotFound;

    auto context = std::make_shared<Context>();
    context->name = name;
    context->entry = entries_[std::size_t(index)];
    if (context->entry.isCompressed()) {
        std::vector<std::uint8_t> stored;
        // Above the cap the inflate could never reach the stated size.
        std::int32_t result = std::size_t(context->entry.unpackedSize) > Zlib::kMaxDecompressedSize
                                  ? kErrorEntryUnreadable
                                  : loadStoredBytes(context->entry, stored);
        if (result == 0) {
            const auto unpacked = std::size_t(context->entry.unpackedSize);
            Zlib::decompressBuffer(stored.data(), stored.size(), context->data, unpacked);
            // Reads copy up to the unpacked size, so anything else is refused.
            if (context->data.size() != unpacked) result = kErrorEntryUnreadable;
        }
        if (result != 0) {
            PackDescriptorSlots::release(descriptor);
            return result;
        }
    }
    const std::lock_guard<std::mutex> guard(lock_);
    descriptors_[descriptor] = std::move(context);
    return descriptor;
}

std::shared_ptr<PackFile::Context> PackFile::findContext(std::int32_t descriptor) const
{
    const std::lock_guard<std::mutex> guard(lock_);
    const auto found = descriptors_.find(descriptor);
    return found == descriptors_.end() ? nullptr : found->second;
}

std::int32_t PackFile::read(std::int32_t descriptor, void* buffer, std::size_t length)
{
    if (!isOpen()) return kErrorNotFound;
    const std::shared_ptr<Context> context = findContext(descriptor);
    if (!context) return kErrorNotFound;

    const Entry& entry = context->entry;
    const std::int64_t position = context->position;
    const std::int64_t size = entry.contentSize();
    // Positions a seek put before the start or past the end read nothing.
    if (position < 0 || position >= size || length == 0) return 0;
    const auto n =
        std::size_t(std::min<std::int64_t>(std::int64_t(std::min<std::size_t>(length, INT32_MAX)), size - position));
    auto* out = static_cast<std::uint8_t*>(buffer);

    if (entry.isCompressed()) {
        std::memcpy(out, context->data.data() + position, n);
    } else {
        const std::int64_t offset = entry.dataOffset + indexEnd_ + position;
        if (!image_.empty()) {
            if (offset < 0 || offset + std::int64_t(n) > std::int64_t(image_.size())) return kErrorPastImageEnd;
            std::memcpy(out, image_.data() + offset, n);
            applyXor(out, n, std::uint64_t(position));
        } else {
            if (offset < 0) return kErrorEntryUnreadable;
            const std::lock_guard<std::mutex> guard(lock_);
            if (::lseek(fd_, offset, SEEK_SET) != offset) return ErrorCode::fromLastError();
            // A file shorter than the entry claims fails the read, as a
            // read past the end of an image does.
            if (const std::int32_t got = readAt(out, n, position); got < 0) return got;
        }
    }
    context->position = position + std::int64_t(n);
    return std::int32_t(n);
}

std::int64_t PackFile::seek(std::int32_t descriptor, std::int64_t offset, int origin)
{
    const std::shared_ptr<Context> context = findContext(descriptor);
    if (!context) return kErrorNotFound;
    std::int64_t base = 0;
    switch (origin) {
    case 0:
        base = 0;
        break;
    case 1:
        base = context->position;
        break;
    case 2:
        base = context->entry.contentSize();
        break;
    default:
        return context->position;
    }
    std::int64_t target = 0;
    if (!__builtin_add_overflow(base, offset, &target)) context->position = target;
    return context->position;
}

void PackFile::close(std::int32_t descriptor)
{
    if (!isOpen()) return;
    const std::lock_guard<std::mutex> guard(lock_);
    if (descriptors_.erase(descriptor) > 0) PackDescriptorSlots::release(descriptor);
}

std::int32_t PackFile::walkDirectory(std::string_view directory, const FileControl::DirectoryCallback& callback) const
{
    if (!isOpen()) return kErrorNotFound;
    std::string folder(directory);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    for (std::size_t at; (at = folder.find("//")) != std::string::npos;) folder.erase(at, 1);
    // An empty name stands for the pack's top level, whose names hold no '/'.
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');

    bool announced = false;
    for (std::int32_t e = 0; e < count_; ++e) {
        const std::string_view name = names_[std::size_t(e)];
        if (!name.starts_with(folder)) continue;
        const std::string_view rest = name.substr(folder.size());
        if (rest.empty() || rest.find('/') != std::string_view::npos) continue;
        if (!announced) {
            announced = true;
            if (!callback(".") || !callback("..")) return 0;
        }
        if (!callback(std::string(rest))) return 0;
    }
    return 0;
}

} // namespace dravel::fw::util
