/*
 * Stores keys with yes/no marks by appending each entry to one byte block and keeping its offset
 * in a hash table. A lookup scales the key's hash to a first slot, then walks on, decoding and
 * comparing entries, until it meets the key or an empty slot. Growing the table moves only
 * offsets, never the bytes. Entries are not removed singly, so no gap can break a walk. Key views
 * point into the block and last only until it grows or is cleared.
 */
#include "game/app/gamedata/cmn/MarkMap.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace mirel::app::gamedata::cmn {

namespace {

constexpr std::size_t kMinSlots = 16;

std::size_t hashOf(std::string_view key)
{
    return std::hash<std::string_view>{}(key);
}

// A 63-byte key has a header of at most 127 and needs one byte; a 64-byte key needs two.
std::size_t headerBytes(std::uint64_t header)
{
    std::size_t bytes = 1;
    while (header >= 0x80) {
        header >>= 7;
        ++bytes;
    }
    return bytes;
}

// Slots for `entries` two thirds full, so a map sized for a load costs six
// bytes an entry in slots, and probes stay short.
std::size_t slotsFor(std::size_t entries)
{
    return std::max(kMinSlots, entries + entries / 2);
}

// With 16 slots, 12 entries fit and a 13th is crowded. With no slots any entry is, which gives a
// new map its first table.
bool isCrowded(std::size_t entries, std::size_t slots)
{
    return entries > slots / 4 * 3;
}

} // namespace

std::optional<bool> MarkMap::find(std::string_view key) const
{
    const std::uint32_t* slot = slotOf(key);
    if (slot == nullptr) return std::nullopt;
    return entryAt(*slot - 1).mark;
}

bool MarkMap::emplace(std::string_view key, bool mark)
{
    if (contains(key)) return false;
    std::uint64_t header = (std::uint64_t{key.size()} << 1) | (mark ? 1 : 0);
    const std::size_t offset = keys_.size();
    // Checked before anything changes, so a throw leaves the map as it was. The bound also leaves
    // room for the + 1 a slot adds to the offset.
    if (offset + headerBytes(header) + key.size() >= std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("mark map: keys beyond 4 GB");
    }
    // Going from 12 to 13 entries in 16 slots asks for 19 entries' room, which makes 28 slots.
    if (isCrowded(size_ + 1, slots_.size())) {
        // Room for half as many again, so that growing costs little a mark.
        rehash(slotsFor((size_ + 1) * 3 / 2));
    }
    // The high bit says another byte follows: a 64-byte key marked true has header 129, stored as
    // 0x81, 0x01.
    do {
        const auto low = static_cast<char>(header & 0x7F);
        header >>= 7;
        keys_.push_back(header != 0 ? static_cast<char>(low | 0x80) : low);
    } while (header != 0);
    keys_.insert(keys_.end(), key.begin(), key.end());
    place(static_cast<std::uint32_t>(offset), key);
    ++size_;
    return true;
}

void MarkMap::reserve(std::size_t entries, std::size_t keyBytes)
{
    // One length byte an entry: right for keys under 64 bytes, as marks are.
    keys_.reserve(keys_.size() + keyBytes + entries);
    if (isCrowded(size_ + entries, slots_.size())) {
        rehash(slotsFor(size_ + entries));
    }
}

// Swapping with empty vectors gives the memory back, which vector::clear would not.
void MarkMap::clear()
{
    std::vector<char>().swap(keys_);
    std::vector<std::uint32_t>().swap(slots_);
    size_ = 0;
}

void MarkMap::forEachInOrder(const std::function<void(std::string_view key, bool mark)>& visit) const
{
    std::vector<std::uint32_t> order;
    order.reserve(size_);
    for (const std::uint32_t slot : slots_) {
        if (slot != 0) order.push_back(slot - 1);
    }
    // Sorting makes the visiting order, and so the saved text, independent of hash and insertion
    // order.
    std::sort(order.begin(), order.end(),
              [this](std::uint32_t a, std::uint32_t b) { return entryAt(a).key < entryAt(b).key; });
    // `visit` must not add to or clear this map, as its key points into keys_.
    for (const std::uint32_t offset : order) {
        const Entry entry = entryAt(offset);
        visit(entry.key, entry.mark);
    }
}

// `offset` must be the start of an entry; no other position decodes to a meaningful length.
MarkMap::Entry MarkMap::entryAt(std::uint32_t offset) const
{
    std::uint64_t header = 0;
    std::size_t p = offset;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(keys_[p++]);
        header |= std::uint64_t{byte & 0x7Fu} << shift;
        if ((byte & 0x80) == 0) break;
    }
    return {std::string_view(keys_.data() + p, header >> 1), (header & 1) != 0};
}

std::size_t MarkMap::firstSlot(std::string_view key) const
{
    // The hash scaled to the table, which need not be a power of two.
    return static_cast<std::size_t>((static_cast<unsigned __int128>(hashOf(key)) * slots_.size()) >> 64);
}

const std::uint32_t* MarkMap::slotOf(std::string_view key) const
{
    // Without a table there is no slot to read, as before the first entry or after clear.
    if (slots_.empty()) return nullptr;
    // Wraps at the table's end, and stops because isCrowded keeps some slots empty.
    for (std::size_t i = firstSlot(key); slots_[i] != 0; i = i + 1 == slots_.size() ? 0 : i + 1) {
        if (entryAt(slots_[i] - 1).key == key) return &slots_[i];
    }
    return nullptr;
}

void MarkMap::rehash(std::size_t slotCount)
{
    // The new table must be in slots_ before place runs, since place and firstSlot work on it.
    const std::vector<std::uint32_t> old = std::exchange(slots_, std::vector<std::uint32_t>(slotCount, 0));
    for (const std::uint32_t slot : old) {
        if (slot != 0) place(slot - 1, entryAt(slot - 1).key);
    }
}

// Expects a key not yet in the table and at least one empty slot; it checks neither.
void MarkMap::place(std::uint32_t offset, std::string_view key)
{
    std::size_t i = firstSlot(key);
    while (slots_[i] != 0) {
        i = i + 1 == slots_.size() ? 0 : i + 1;
    }
    slots_[i] = offset + 1;
}

} // namespace mirel::app::gamedata::cmn
