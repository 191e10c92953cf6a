#pragma once
// One read-only pack file: a scrambled index of sorted entry names and the
// entries' bytes, each stored plain or as a zlib stream. The index is read at
// construction; entries are opened by name and read through descriptors that
// are unique across every pack in the process (one table of 128 flags), so a
// descriptor can be offered to each mounted pack in turn and only its owner
// accepts it.
//
// Layout (all numbers big-endian): a 56-byte header {"KXR\0", version,
// entry count (low 32 bits used), index end, 32 reserved bytes}; the index
// area from offset 56 to the index end holding 32-byte entries {name offset,
// data offset from the index end, stored size, unpacked size (0 = stored
// plain)} and the names (version 2 and up: one zlib stream of NUL-terminated
// names; before: NUL-terminated names addressed by file offset); then the
// entry data. The index area and each entry's bytes are XORed with the
// scramble table, counting from their own first byte.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/PackKeys.h"
#include "orlet/OlMemory.h"

namespace dravel::fw::util {

class PackFile : public orlet::OlMemoryObjectAttr<> {
public:
    static constexpr std::size_t kHeaderSize = 56;
    static constexpr std::size_t kEntrySize = 32;
    static constexpr char kMagic[4] = {'K', 'X', 'R', '\0'};
    // Version from which the names are one zlib stream after the entry table.
    static constexpr std::uint32_t kCompressedNamesVersion = 2;
    // Open entries at once across all packs.
    static constexpr int kDescriptorCount = 128;
    // Names longer than this are cut when the common prefix is worked out.
    static constexpr std::size_t kPrefixLimit = 255;
    // Inflated name tables larger than this are refused as corrupt.
    static constexpr std::size_t kMaxNameTableSize = std::size_t(64) << 20;

    static constexpr std::int32_t kErrorNotFound = -11065;
    // Bytes the header or index promise that the file does not hold intact:
    // a short or unmarked header, an index or entry past the end of the
    // file, a name table that does not inflate, an entry above the cap.
    static constexpr std::int32_t kErrorEntryUnreadable = -11303;
    static constexpr std::int32_t kErrorBadStoredSize = -11504;
    static constexpr std::int32_t kErrorPastImageEnd = -11505;

    // The format stores 64-bit fields; only their low 32 bits are used, as
    // signed values (packs stay below 2 GiB).
    struct Entry {
        std::int32_t nameOffset = 0;
        std::int32_t dataOffset = 0;
        std::int32_t storedSize = 0;
        std::int32_t unpackedSize = 0;

        bool isCompressed() const { return unpackedSize > 0; }
        // What a reader of the entry sees: the unpacked size of a compressed
        // entry, else the stored size.
        std::int32_t contentSize() const { return isCompressed() ? unpackedSize : storedSize; }
    };

    // One open entry, shared between the descriptor map and running reads so
    // that a close during a read does not pull the data away.
    struct Context {
        std::int64_t position = 0;
        std::string name;
        std::vector<std::uint8_t> data; // inflated content of a compressed entry
        Entry entry;
    };

    // Mixes `seedText` into the scramble table. Call exactly once per
    // process, before any pack is read: a second call undoes the first.
    static void initXorTable(std::string_view seedText = PackKeys::kDefaultSeedText);
    // Mixes the default seed in once per process, however many callers ask
    // (the root frame, each root frame of a test process, a tool, a test's
    // pack helper): the first mixes, the others find the table mixed. Code
    // that may share a process with a root frame asks this, never
    // initXorTable, which would undo the mix.
    static void ensureXorTable();
    // XORs byte k of `data` with table byte (start + k) mod 65536: scrambles
    // and unscrambles alike.
    static void applyXor(std::uint8_t* data, std::size_t length, std::uint64_t start);

    // Opens the pack and reads its index. With `readIntoMemory` the whole
    // file is read and closed at once; otherwise entries are read from the
    // file on demand. A pack that cannot be read stays closed, with no entries.
    PackFile(std::string_view path, bool readIntoMemory);
    ~PackFile();

    bool isOpen() const { return fd_ >= 0 || !image_.empty(); }
    // Why a closed pack stayed closed: kErrorNotFound when there is no such
    // file, the system's code (ErrorCode) when it could not be opened or
    // read, kErrorEntryUnreadable when it is no intact pack. 0 when open.
    std::int32_t openError() const { return openError_; }
    const std::string& path() const { return path_; }
    // Set by the pack registry before it publishes the pack; not used here.
    const std::string& mountName() const { return mountName_; }
    void setMountName(std::string_view name) { mountName_ = name; }
    // The longest directory part ("data/") all names share; empty for fewer
    // than two entries.
    const std::string& prefix() const { return prefix_; }
    std::int32_t count() const { return count_; }
    const Entry& entry(std::int32_t index) const { return entries_[std::size_t(index)]; }
    std::string_view entryName(std::int32_t index) const { return names_[std::size_t(index)]; }
    // The pack file's modification time (seconds), reported for every
    // entry; 0 for a pack read into memory.
    std::int64_t modifiedTime() const { return modifiedTime_; }
    std::int64_t indexEnd() const { return indexEnd_; }

    // The entry's index, or negative. No allocation.
    std::int32_t findEntry(std::string_view name) const;
    // Index of `name` between `low` and `high` inclusive, or the complement
    // of its insertion point. Names compare as unsigned bytes.
    std::int32_t binarySearch(std::string_view name, std::int32_t low, std::int32_t high) const;

    // A descriptor (0 to 127), or kErrorNotFound (no such entry, pack closed,
    // no free descriptor), kErrorBadStoredSize, kErrorPastImageEnd or
    // kErrorEntryUnreadable (a compressed entry whose stored bytes lie
    // outside the file, whose unpacked size is above Zlib's cap, or that does
    // not inflate to its unpacked size). Compressed entries are inflated
    // here; sizes are checked against the file before anything is allocated.
    std::int32_t open(std::string_view name);
    // Bytes copied (0 at or past the end), or negative: a stored entry whose
    // asked-for bytes run past the end of the file or image is an error,
    // never a short read.
    std::int32_t read(std::int32_t descriptor, void* buffer, std::size_t length);
    // Origin 0 start, 1 current, 2 end (content size); the new position, or
    // kErrorNotFound for a descriptor the pack does not hold.
    std::int64_t seek(std::int32_t descriptor, std::int64_t offset, int origin);
    // Releases a descriptor this pack holds; ignores any other.
    void close(std::int32_t descriptor);
    // Calls `callback` with ".", ".." and then every name directly inside
    // `directory` (an empty directory is the pack's top level), until it
    // returns false; no call at all when nothing is directly inside.
    // 0, or kErrorNotFound when the pack is closed.
    std::int32_t walkDirectory(std::string_view directory, const FileControl::DirectoryCallback& callback) const;

private:
    // 0, or the code openError() reports.
    std::int32_t readIndex();
    std::int32_t parseIndex(std::uint32_t version, std::int32_t count);
    void computePrefix();
    // Reads exactly `length` bytes at the file's position, unscrambling from
    // table index `xorStart` when it is 0 or more. The count, or negative.
    std::int32_t readAt(void* buffer, std::size_t length, std::int64_t xorStart);
    void closeFile();
    // The entry's stored bytes, unscrambled; a code from open() on failure.
    std::int32_t loadStoredBytes(const Entry& entry, std::vector<std::uint8_t>& out);
    std::shared_ptr<Context> findContext(std::int32_t descriptor) const;

    int fd_ = -1;
    std::int32_t count_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::string_view> names_; // into index_ or nameTable_
    std::vector<std::uint8_t> index_;     // the unscrambled index area
    std::vector<std::uint8_t> nameTable_;
    std::vector<std::uint8_t> image_; // the whole file, for a pack read into memory
    std::int64_t indexEnd_ = 0;
    std::int64_t fileSize_ = 0; // of the file or image, taken when the index is read
    std::int64_t modifiedTime_ = 0;
    std::int32_t openError_ = 0;
    mutable std::mutex lock_; // the file position of fd_ and descriptors_
    std::string path_;
    std::string mountName_;
    std::string prefix_;
    std::map<std::int32_t, std::shared_ptr<Context>> descriptors_;
};

} // namespace dravel::fw::util
