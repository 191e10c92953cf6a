#pragma once
// The texts of one loaded table. Each text is a record in a chain of blocks:
//   4 bytes  text length + 1, big-endian (all ones once the record is open)
//   A bytes  the text, a NUL and zero padding up to a multiple of 4
//   48 bytes room for the seal's trailer
// A record is sealed once, as soon as it is stored, and opened in place on its
// first read, so texts nobody asks for stay sealed. Opening is guarded, so any
// number of threads may read one store at the same time; storing is for the
// thread that builds the table.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace dravel::fw::db {

class IDatabasePackStringAllocator {
public:
    // Stores a text and returns its index; 0 for an empty text.
    virtual std::uint32_t allocString(std::string_view text) = 0;
    // The NUL-terminated text of an index, opening its record on first use;
    // the empty text for 0 or an index not below the count.
    virtual const char* getString(std::uint32_t index) const = 0;
    virtual ~IDatabasePackStringAllocator() = default;
};

class DatabasePackStringStore final : public IDatabasePackStringAllocator {
public:
    static constexpr std::size_t kBlockSize = 8192;
    static constexpr std::size_t kIndexGrowth = 8192;
    static constexpr std::size_t kSealRoom = 48;

    DatabasePackStringStore();
    DatabasePackStringStore(const DatabasePackStringStore&) = delete;
    DatabasePackStringStore& operator=(const DatabasePackStringStore&) = delete;

    std::uint32_t allocString(std::string_view text) override;
    const char* getString(std::uint32_t index) const override;

    // Room in the index for `texts` more texts, so storing them never moves it.
    void reserve(std::size_t texts);

    // Between these, texts stored also keep a plain copy that reads return, so
    // the thread building a table can index its rows without opening (and so
    // sealing again) any record. For that thread only.
    void beginBuild();
    void endBuild();

    // Frees every block and the index array (count 1, capacity 0) and ends a
    // build.
    void clear();
    // Indexes in use, including the empty text at 0.
    std::uint32_t count() const { return std::uint32_t(records_.size()); }
    std::size_t capacity() const { return records_.capacity(); }
    // The whole record of an index (for inspection); null for 0 or out of range.
    const std::uint8_t* record(std::uint32_t index) const;

    // Bytes a text of `length` bytes takes as a record.
    static std::size_t recordSize(std::size_t length);

private:
    struct Block {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t size = 0;
        std::size_t used = 0;
    };

    std::uint8_t* reserveRecord(std::size_t size);

    std::vector<Block> blocks_;
    // records_[0] stands for the empty text and is never read.
    std::vector<std::uint8_t*> records_;
    mutable std::mutex openMutex_;
    // While building: the stored texts, each NUL-terminated, and where each
    // index's copy starts (kNoCopy for texts stored before).
    bool building_ = false;
    std::string plainCopies_;
    std::vector<std::size_t> plainOffsets_;
};

} // namespace dravel::fw::db
