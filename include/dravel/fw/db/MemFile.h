#pragma once
// Whole files held in memory under a name, with descriptor-style access, and
// written back to their disk path only on commit and only when the contents
// changed. The save container's memory-file mode keeps its image here so
// that saving touches memory only and the disk sees one write per commit.
//
// A commit is durable: the contents go to "<disk path>.bck", are flushed,
// the file on disk is kept as "<disk path>.pre", and the new file is renamed
// into place with its folder flushed. A crash leaves either generation whole.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "orlet/OlMemory.h"

namespace dravel::fw::util {

class MemFile : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    // Open flags (bit sets).
    enum Flag : std::int32_t {
        kRead = 0x01,
        kWrite = 0x02,
        kCreate = 0x10,
        kTruncate = 0x20,
    };

    static constexpr std::int32_t kErrorNoFile = -11065; // no such name, or it does not exist
    static constexpr std::int32_t kErrorAlreadyOpen = -11012;
    static constexpr std::int32_t kErrorNotOpen = -11034; // also a seek before the start
    static constexpr std::int32_t kOpenHandle = 0xFFFFFFF;

    // Suffixes of the files a commit leaves beside the disk path.
    static constexpr std::string_view kTemporarySuffix = ".bck";
    static constexpr std::string_view kPreviousSuffix = ".pre";

    struct Data {
        std::string name;
        std::string diskPath;
        std::int64_t position = 0;
        bool exists = false;
        // MD5 of the contents as last read from or written to disk; all zero
        // when nothing was read.
        std::array<std::uint8_t, 16> digest{};
        std::int32_t openHandle = 0;
        std::int32_t openFlags = 0;
        std::vector<std::uint8_t> contents;
    };

    MemFile() = default;

    // Reads the disk file whole under `name`, unless that name is held. An
    // unreadable file gives a record that does not exist.
    void load(std::string_view name, std::string_view diskPath);

    // A descriptor, kErrorNoFile or kErrorAlreadyOpen. kCreate brings a
    // missing file into existence; kWrite with kTruncate empties it.
    std::int32_t open(std::string_view name, std::int32_t flags);
    // Bytes copied from the position (fewer at the end), or an error.
    std::int32_t read(std::int32_t descriptor, void* destination, std::int32_t length);
    // Writes at the position, growing the file (new bytes zero); the length
    // written, or an error.
    std::int32_t write(std::int32_t descriptor, const void* source, std::int32_t length);
    // Origin 0: from the start; origin 2: from the end (size + offset). The
    // new position; any other origin returns 0 and leaves it. A position
    // before the start is refused with kErrorNotOpen.
    std::int64_t seek(std::int32_t descriptor, std::int64_t offset, int origin);
    void close(std::int32_t descriptor);

    bool exists(std::string_view name) const;
    // The size of an existing file, else kErrorNoFile.
    std::int64_t size(std::string_view name) const;
    // Marks the file as not existing (the record stays; a create brings it
    // back). 0 or kErrorNoFile.
    std::int32_t markMissing(std::string_view name);

    // Up to `length` bytes from `offset` (0 at or past the end), or an error.
    std::int32_t readAt(std::string_view name, std::int64_t offset, void* destination, std::int32_t length);

    // Writes the contents to disk durably when their digest changed; deletes
    // the disk file of a file that does not exist. 0, kErrorNoFile,
    // kErrorAlreadyOpen or the file layer's error (the old digest stays, so
    // the next commit tries again).
    std::int32_t commit(std::string_view name);

private:
    Data* find(std::string_view name) const;
    Data* openRecord(std::int32_t descriptor, std::int32_t& error) const;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Data>> files_;
};

} // namespace dravel::fw::util
