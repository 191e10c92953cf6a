// Sealed text records of a table: storing seals, the first read opens.
#include "dravel/fw/db/DatabasePackStringStore.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include "DatabasePackStringSeal.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/BigEndian.h"

namespace dravel::fw::db {

namespace {

constexpr std::size_t kLengthFieldSize = 4;
// The first byte of an open record's length field; a sealed record's length
// is below 2^31, so its first byte is below 0x80.
constexpr std::uint8_t kOpenMark = 0xFF;

// Marks records that were stored before beginBuild and so have no plain copy.
constexpr std::size_t kNoCopy = SIZE_MAX;

std::size_t roundUpTo4(std::size_t value)
{
    // 5 becomes 8, and 8 stays 8.
    return (value + 3) & ~std::size_t(3);
}

bool isOpen(const std::uint8_t* record)
{
    // Acquire pairs with the release in getString, so the opened text is
    // seen whole by every thread that sees the mark.
    return std::atomic_ref<const std::uint8_t>(record[0]).load(std::memory_order_acquire) == kOpenMark;
}

} // namespace

DatabasePackStringStore::DatabasePackStringStore()
{
    clear();
}

// A text of 5 characters takes 4 length bytes, 8 for the text with its NUL, and the seal room.
std::size_t DatabasePackStringStore::recordSize(std::size_t length)
{
    return kLengthFieldSize + roundUpTo4(length + 1) + kSealRoom;
}

void DatabasePackStringStore::reserve(std::size_t texts)
{
    // The extra slot keeps the growth test in allocString false up to the last text: from size 1
    // with 10 texts the capacity is at least 12, and the tenth call tests 11 >= 12.
    records_.reserve(records_.size() + texts + 1);
}

void DatabasePackStringStore::beginBuild()
{
    building_ = true;
    // plainOffsets_ runs parallel to records_, so existing records need entries as well.
    plainOffsets_.assign(records_.size(), kNoCopy);
}

void DatabasePackStringStore::endBuild()
{
    building_ = false;
    // Swapping with a temporary releases the memory, which clear() would not promise. Pointers
    // that getString gave out during the build end here.
    std::string().swap(plainCopies_);
    std::vector<std::size_t>().swap(plainOffsets_);
}

void DatabasePackStringStore::clear()
{
    endBuild();
    blocks_.clear();
    records_.clear();
    records_.shrink_to_fit();
    // Index 0 is reserved for the empty text, so real records start at 1.
    records_.push_back(nullptr);
}

// Records never move: each block's bytes are a separate allocation, so growing blocks_ leaves
// record pointers valid until clear(). A record larger than kBlockSize gets a block of its size
// plus kBlockSize, and the room left in the previous block is not used again.
std::uint8_t* DatabasePackStringStore::reserveRecord(std::size_t size)
{
    if (blocks_.empty() || blocks_.back().used + size >= blocks_.back().size - 1) {
        Block block;
        block.size = size > kBlockSize ? size + kBlockSize : kBlockSize;
        block.bytes = std::make_unique<std::uint8_t[]>(block.size);
        blocks_.push_back(std::move(block));
    }
    Block& block = blocks_.back();
    DRAVEL_ASSERT_MSG(block.used + size <= block.size, "(strmem->ofs + memsize) <= strmem->size");
    std::uint8_t* record = block.bytes.get() + block.used;
    block.used += size;
    return record;
}

// Returns the index for getString. Equal texts are not merged; each call with a non-empty text
// adds a record.
std::uint32_t DatabasePackStringStore::allocString(std::string_view text)
{
    if (text.empty()) {
        return 0;
    }
    const std::size_t size = recordSize(text.size());
    const std::size_t textArea = size - kLengthFieldSize - kSealRoom;
    std::uint8_t* record = reserveRecord(size);
    // The length counts the NUL, so "abc" is stored as 4. It stays outside the seal, in big-endian
    // order, because getString needs it to find the sealed size before opening.
    const std::uint32_t stored = std::uint32_t(text.size() + 1);
    record[0] = std::uint8_t(stored >> 24);
    record[1] = std::uint8_t(stored >> 16);
    record[2] = std::uint8_t(stored >> 8);
    record[3] = std::uint8_t(stored);
    std::memcpy(record + kLengthFieldSize, text.data(), text.size());
    record[kLengthFieldSize + text.size()] = 0;

    const int sealed = DatabasePackStringSeal::instance().seal(record + kLengthFieldSize, textArea + kSealRoom, stored);
    DRAVEL_ASSERT_MSG(sealed >= 0, "false");

    if (records_.size() + 1 >= records_.capacity()) {
        records_.reserve(records_.capacity() + kIndexGrowth);
    }
    records_.push_back(record);
    if (building_) {
        // One offset is added per record, keeping the two lists in step.
        plainOffsets_.push_back(plainCopies_.size());
        plainCopies_.append(text);
        plainCopies_.push_back('\0');
    }
    return std::uint32_t(records_.size() - 1);
}

const std::uint8_t* DatabasePackStringStore::record(std::uint32_t index) const
{
    return index == 0 || index >= records_.size() ? nullptr : records_[index];
}

// Opens a record in place on its first read. Outside a build the returned pointer lasts until
// clear(); during one it may point into plainCopies_, which the next allocString can move. Index 0
// and unknown indexes give the empty text.
const char* DatabasePackStringStore::getString(std::uint32_t index) const
{
    if (index == 0 || index >= records_.size()) {
        return "";
    }
    // Reading the copy leaves the record sealed while the table is being built.
    if (building_ && plainOffsets_[index] != kNoCopy) {
        return plainCopies_.data() + plainOffsets_[index];
    }
    std::uint8_t* record = records_[index];
    char* text = reinterpret_cast<char*>(record + kLengthFieldSize);
    if (isOpen(record)) {
        return text;
    }
    std::lock_guard lock(openMutex_);
    // Tested again under the lock, since another thread may have opened the record in the
    // meantime. A second open would read the overwritten length and try to decrypt plain text.
    if (!isOpen(record)) {
        const std::size_t textArea = roundUpTo4(be::get32(record));
        const int opened = DatabasePackStringSeal::instance().open(record + kLengthFieldSize, textArea + kSealRoom);
        DRAVEL_ASSERT_MSG(opened >= 0, "false");
        if (opened < 0) {
            // A record that no longer opens reads as empty rather than as
            // cipher bytes without a terminator.
            text[0] = 0;
        }
        // The mark byte is written last, with release order, because readers without the lock go
        // by it alone. After this the length can no longer be read from the record.
        record[1] = record[2] = record[3] = kOpenMark;
        std::atomic_ref<std::uint8_t>(record[0]).store(kOpenMark, std::memory_order_release);
    }
    return text;
}

} // namespace dravel::fw::db
