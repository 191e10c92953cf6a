#pragma once
// Text keys with a yes/no mark each, as the read and chosen marks keep them:
// up to hundreds of thousands of short keys, only ever added to. A map node
// of a std::string costs three times such a key; here each key is kept once
// in one block of text, after its length and mark, and found through an
// open-addressed table of offsets into that block, so an entry costs its
// key and a few bytes, about what its stored text takes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace mirel::app::gamedata::cmn {

class MarkMap {
public:
    bool contains(std::string_view key) const { return slotOf(key) != nullptr; }
    // The mark under `key`; none when the key has no entry.
    std::optional<bool> find(std::string_view key) const;
    // Adds the entry unless `key` has one, which keeps its mark. True when
    // added. Throws std::length_error past 4 GB of keys.
    bool emplace(std::string_view key, bool mark);
    // Room for `entries` more entries whose keys take `keyBytes` together,
    // so that a load of many allocates once.
    void reserve(std::size_t entries, std::size_t keyBytes);
    void clear();
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Calls `visit(key, mark)` for each entry in byte order of the keys.
    void forEachInOrder(const std::function<void(std::string_view key, bool mark)>& visit) const;

private:
    struct Entry {
        std::string_view key;
        bool mark;
    };

    Entry entryAt(std::uint32_t offset) const;
    std::size_t firstSlot(std::string_view key) const;
    const std::uint32_t* slotOf(std::string_view key) const;
    void rehash(std::size_t slotCount);
    void place(std::uint32_t offset, std::string_view key);

    // Each entry: (key length << 1 | mark) in 7-bit groups, low first, then
    // the key's bytes.
    std::vector<char> keys_;
    // Offset of an entry + 1, 0 for an empty slot; at most three quarters
    // full, probed linearly from the key's hash.
    std::vector<std::uint32_t> slots_;
    std::size_t size_ = 0;
};

} // namespace mirel::app::gamedata::cmn
