// Opening a pack: the header, the index area, the names and their common
// prefix, and name lookup. Every length and offset from the file is checked
// before use, so a damaged pack is left closed instead of read out of bounds.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/PackFile.h"
#include "dravel/fw/util/Zlib.h"
#include "dravel/fw/util/BigEndian.h"

namespace dravel::fw::util {
namespace {

constexpr std::uint32_t kPackFileMode = 0700;
constexpr std::int64_t kMaxPackSize = std::int64_t(INT32_MAX);

// The pack file's descriptor, or why it cannot be read. A file that is not
// there is not found rather than faulty; a folder opens but is no pack.
std::int32_t openPackFile(std::string_view path)
{
    const std::int32_t fd = FileControl::open(path, FileControl::kRead, kPackFileMode);
    // FileControl::open leaves errno as the failing call set it.
    if (fd < 0) return errno == ENOENT ? PackFile::kErrorNotFound : fd;
    struct stat status {};
    const int error = ::fstat(fd, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : 0;
    if (error == 0) return fd;
    ::close(fd);
    return ErrorCode::fromErrno(error);
}

// Whole file into `out`; 0, or the code of the failure.
std::int32_t readWholeFile(int fd, std::vector<std::uint8_t>& out)
{
    const off_t length = ::lseek(fd, 0, SEEK_END);
    if (length < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return ErrorCode::fromLastError();
    if (length > kMaxPackSize) return PackFile::kErrorEntryUnreadable;
    out.resize(std::size_t(length));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::read(fd, out.data() + done, out.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return ErrorCode::fromLastError();
        if (got == 0) return PackFile::kErrorEntryUnreadable; // the file shrank meanwhile
        done += std::size_t(got);
    }
    return 0;
}

} // namespace

PackFile::PackFile(std::string_view path, bool readIntoMemory) : path_(path)
{
    const std::int32_t fd = openPackFile(path);
    if (fd < 0) {
        openError_ = fd;
        return;
    }
    if (readIntoMemory) {
        openError_ = readWholeFile(fd, image_);
        ::close(fd);
        if (openError_ == 0) openError_ = readIndex();
        if (openError_ != 0) {
            image_.clear();
            image_.shrink_to_fit();
        }
        return;
    }
    modifiedTime_ = FileControl::getModifiedTime(path);
    fd_ = fd;
    openError_ = readIndex();
    if (openError_ != 0) closeFile();
}

PackFile::~PackFile()
{
    // Numbers of entries still open are not given back: their holders may
    // still pass them on, and a number taken again by another pack would
    // then reach the wrong entry. Unanswered, they fail cleanly instead.
    closeFile();
}

void PackFile::closeFile()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::int32_t PackFile::readAt(void* buffer, std::size_t length, std::int64_t xorStart)
{
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::read(fd_, bytes + done, length - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return ErrorCode::fromLastError();
        if (got == 0) return kErrorEntryUnreadable; // the file ends before its index says
        done += std::size_t(got);
    }
    if (xorStart >= 0) applyXor(bytes, length, std::uint64_t(xorStart));
    return std::int32_t(length);
}

std::int32_t PackFile::readIndex()
{
    const bool inMemory = fd_ < 0;
    fileSize_ = inMemory ? std::int64_t(image_.size()) : ::lseek(fd_, 0, SEEK_END);
    if (fileSize_ < 0) return ErrorCode::fromLastError();
    if (fileSize_ < std::int64_t(kHeaderSize)) return kErrorEntryUnreadable;

    std::uint8_t header[kHeaderSize];
    if (inMemory) {
        std::memcpy(header, image_.data(), kHeaderSize);
    } else if (::lseek(fd_, 0, SEEK_SET) != 0) {
        return ErrorCode::fromLastError();
    } else if (const std::int32_t got = readAt(header, kHeaderSize, -1); got < 0) {
        return got;
    }
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return kErrorEntryUnreadable;

    const auto version = std::uint32_t(be::get(header + 4, 4));
    const std::int32_t count = be::low32(header + 8);
    const std::uint64_t indexEnd = be::get(header + 16, 8);
    indexEnd_ = std::int64_t(indexEnd);
    if (count <= 0) return 0;

    if (indexEnd < kHeaderSize || indexEnd > std::uint64_t(fileSize_)) return kErrorEntryUnreadable;
    const auto indexLength = std::size_t(indexEnd - kHeaderSize);
    if (std::uint64_t(count) * kEntrySize > indexLength) return kErrorEntryUnreadable;
    index_.resize(indexLength);
    if (inMemory) {
        std::memcpy(index_.data(), image_.data() + kHeaderSize, indexLength);
        applyXor(index_.data(), indexLength, 0);
    } else if (const std::int32_t got = readAt(index_.data(), indexLength, 0); got < 0) {
        index_.clear();
        return got;
    }
    const std::int32_t result = parseIndex(version, count);
    if (result != 0) {
        entries_.clear();
        names_.clear();
        index_.clear();
        nameTable_.clear();
        return result;
    }
    count_ = count;
    computePrefix();
    return 0;
}

std::int32_t PackFile::parseIndex(std::uint32_t version, std::int32_t count)
{
    entries_.resize(std::size_t(count));
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        const std::uint8_t* field = index_.data() + e * kEntrySize;
        entries_[e] = Entry{be::low32(field), be::low32(field + 8), be::low32(field + 16), be::low32(field + 24)};
    }

    // Where name offsets point: into the inflated name table, or (older
    // versions) at file offsets inside the index area.
    std::string_view names;
    std::int64_t origin = 0;
    if (version >= kCompressedNamesVersion) {
        const std::size_t tableStart = entries_.size() * kEntrySize;
        Zlib::decompressBuffer(index_.data() + tableStart, index_.size() - tableStart, nameTable_, kMaxNameTableSize);
        if (nameTable_.empty()) return kErrorEntryUnreadable;
        names = {reinterpret_cast<const char*>(nameTable_.data()), nameTable_.size()};
    } else {
        names = {reinterpret_cast<const char*>(index_.data()), index_.size()};
        origin = std::int64_t(kHeaderSize);
    }
    names_.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        const std::int64_t start = std::int64_t(entry.nameOffset) - origin;
        if (start < 0 || start >= std::int64_t(names.size())) return kErrorEntryUnreadable;
        const std::size_t end = names.find('\0', std::size_t(start));
        if (end == std::string_view::npos) return kErrorEntryUnreadable;
        names_.push_back(names.substr(std::size_t(start), end - std::size_t(start)));
    }
    return 0;
}

void PackFile::computePrefix()
{
    prefix_.clear();
    if (count_ < 2) return;
    std::string buffer(names_[0].substr(0, kPrefixLimit));
    for (std::int32_t e = 1; e < count_ && !buffer.empty(); ++e) {
        const std::string_view name = names_[std::size_t(e)];
        std::size_t afterSlash = 0;
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            if (i >= name.size()) break; // the other name ends first: keep the buffer
            if (name[i] != buffer[i]) {
                buffer.resize(afterSlash);
                break;
            }
            if (buffer[i] == '/') afterSlash = i + 1;
        }
    }
    prefix_ = std::move(buffer);
}

std::int32_t PackFile::findEntry(std::string_view name) const
{
    if (count_ <= 0) return -1;
    if (!prefix_.empty() && !name.starts_with(prefix_)) return -1;
    return binarySearch(name, 0, count_ - 1);
}

std::int32_t PackFile::binarySearch(std::string_view name, std::int32_t low, std::int32_t high) const
{
    // A name ends at its first NUL, as the stored names do.
    name = name.substr(0, name.find('\0'));
    while (low <= high) {
        const std::int32_t middle = low + (high - low) / 2;
        const std::string_view candidate = names_[std::size_t(middle)];
        // string_view compares through char_traits<char>, which orders bytes unsigned.
        const int order = candidate.compare(name);
        if (order == 0) return middle;
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return ~low;
}

} // namespace dravel::fw::util
