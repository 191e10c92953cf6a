#pragma once
// The save container's head: a 16-byte digest, an 8-byte count field and
// the directory, bytes 16 to the end of the head scrambled with the key text.
//
// The count field's high half holds the layout. The original layout (0,
// written with the count merely sign-extended) has 128 positions and a head
// of 4,120 bytes. A container that needs more entries than that is rebuilt
// in the extended layout (1) with 1 + 300 positions, room for the system
// entry and every game slot. A layout this build does not know is refused.
#include <array>
#include <cstddef>
#include <cstdint>

#include "dravel/fw/db/DatabaseSecureStorage.h"

namespace dravel::fw::db::SecureStorageDirectory {

inline constexpr std::size_t kDigestSize = 16;
inline constexpr std::size_t kCountFieldOffset = 16;
inline constexpr std::size_t kEntriesOffset = 24;
inline constexpr std::size_t kEntrySize = 32;
inline constexpr std::size_t kNameSize = 16;

inline constexpr std::uint32_t kLayoutOriginal = 0;
inline constexpr std::uint32_t kLayoutExtended = 1;
inline constexpr std::size_t kOriginalCapacity = 128;
inline constexpr std::size_t kExtendedCapacity = 301;

constexpr std::size_t capacityOf(std::uint32_t layout)
{
    return layout == kLayoutExtended ? kExtendedCapacity : kOriginalCapacity;
}
constexpr std::size_t headSizeOf(std::uint32_t layout)
{
    return kEntriesOffset + capacityOf(layout) * kEntrySize;
}

inline constexpr std::size_t kOriginalHeadSize = headSizeOf(kLayoutOriginal); // 4,120
inline constexpr std::size_t kLargestHeadSize = headSizeOf(kLayoutExtended);  // 9,656

static_assert(sizeof(Entry::name) == kNameSize);

struct Directory {
    std::uint32_t layout = kLayoutOriginal;
    std::int64_t count = 0;
    std::array<Entry, kExtendedCapacity> entries{};

    std::size_t capacity() const { return capacityOf(layout); }
    std::size_t headSize() const { return headSizeOf(layout); }
};

// Results of decode.
inline constexpr std::int32_t kDecodeFailed = -3;

// The layout announced by a stored head of at least kOriginalHeadSize bytes
// (only its count field is unscrambled, in a copy).
std::uint32_t peekLayout(const std::uint8_t* head, const char* keyText);

// Writes the head (digest bytes zero) into `head`, which has room for
// directory.headSize() bytes, and scrambles it.
void encode(const Directory& directory, std::uint8_t* head, const char* keyText);

// Reads a stored head of `length` bytes. 0, or kDecodeFailed for an unknown
// layout, a head shorter than its layout needs, or a negative count. A count
// above the capacity is capped; positions from the count on are cleared.
std::int32_t decode(const std::uint8_t* head, std::size_t length, const char* keyText, Directory& directory);

// Every entry in use lies after the head and inside a container of
// `containerSize` bytes.
bool fitsWithin(const Directory& directory, std::int64_t containerSize);

} // namespace dravel::fw::db::SecureStorageDirectory
