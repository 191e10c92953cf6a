/*
 * Packs the style header of a glyph file into a 16-byte key, hashes that key, and looks up a
 * character's entry in a table of the same layout. The functions share no state, and both file
 * readers give an empty result when the header is incomplete.
 */
#include "GuiGlyphKey.h"

#include <cstring>

#include "orlet/OlCrc32.h"

namespace tvn::gui {
namespace {

constexpr std::size_t kEntryCountAt = 8;
constexpr std::size_t kEntryDataOffsetAt = 44;

std::uint32_t readLittleU32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

} // namespace

GuiGlyphKey makeGlyphKey(std::span<const std::uint8_t> file)
{
    GuiGlyphKey key;
    if (file.size() < kGlyphKeyFileEnd) {
        return key;
    }
    // Flags and nibbles are unpacked to one byte each: 5 in file[14] sets bytes 2 and 4, and 0x3A
    // in file[15] gives 10 and 3. Bytes 7, 10 and 11 stay zero, so they never make equal styles
    // hash differently.
    key.bytes[0] = file[12];
    key.bytes[1] = file[13];
    key.bytes[2] = file[14] & 1;
    key.bytes[3] = (file[14] >> 1) & 1;
    key.bytes[4] = (file[14] >> 2) & 1;
    key.bytes[5] = file[15] & 0x0F;
    key.bytes[6] = file[15] >> 4;
    // Both little-endian, so the uint16 and the int32 keep their bytes.
    std::memcpy(&key.bytes[8], &file[16], 2);
    std::memcpy(&key.bytes[12], &file[20], 4);
    return key;
}

void clearGlyphKey(GuiGlyphKey& key)
{
    key.bytes.fill(0);
}

std::uint32_t hashGlyphKey(const GuiGlyphKey* key)
{
    if (key == nullptr) {
        return 0;
    }
    // With byte 4 clear, keys that differ only after byte 3 share a hash, so an equal hash does
    // not prove equal keys.
    const std::int32_t length = key->bytes[4] != 0 ? 16 : 4;
    // The standard CRC-32 ends inverted; the key hash does not.
    return ~orlet::calcCrc32(key->bytes.data(), length);
}

PreRenderedGlyph findPreRenderedGlyph(std::span<const std::uint8_t> table, std::uint32_t code)
{
    if (table.size() < kGlyphKeyFileEnd) {
        return {};
    }
    const std::uint64_t count = readLittleU32(&table[kEntryCountAt]);
    // The 64-bit product cannot wrap for any 32-bit count, which keeps the size test below valid.
    const std::uint64_t entriesEnd = kGlyphKeyFileEnd + count * kPreRenderedEntrySize;
    if (entriesEnd > table.size()) {
        return {};
    }
    const std::uint8_t* entries = table.data() + kGlyphKeyFileEnd;
    // Narrows the half-open range [low, high) to the first entry whose code is not below `code`;
    // with duplicates the first one wins.
    std::uint64_t low = 0;
    std::uint64_t high = count;
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (readLittleU32(entries + middle * kPreRenderedEntrySize) < code) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // Reached when the table is empty or every code is smaller; there is no entry at `low` to
    // read.
    if (low == count) {
        return {};
    }
    const std::uint8_t* entry = entries + low * kPreRenderedEntrySize;
    if (readLittleU32(entry) != code) {
        return {};
    }
    // The offset counts from the end of the entry array: with 2 entries that end is 120, so offset
    // 16 means byte 136.
    const std::uint32_t dataOffset = readLittleU32(entry + kEntryDataOffsetAt);
    if (dataOffset == 0) {
        return {entry, nullptr};
    }
    if (entriesEnd + dataOffset >= table.size()) {
        return {};
    }
    return {entry, table.data() + entriesEnd + dataOffset};
}

} // namespace tvn::gui
