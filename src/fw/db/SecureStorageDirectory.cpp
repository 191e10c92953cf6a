/*
 * Converts the save container's directory between its in-memory form and the scrambled big-endian
 * head. decode asks peekLayout for the layout first, because that decides how many bytes the head
 * has, and then unscrambles a copy, so the stored head stays as it was. It takes offsets and sizes
 * as stored; fitsWithin is the separate step that compares them with the container's real size.
 */
#include "SecureStorageDirectory.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dravel/fw/util/BigEndian.h"
#include "dravel/fw/util/DataScrambler.h"

namespace dravel::fw::db::SecureStorageDirectory {

std::uint32_t peekLayout(const std::uint8_t* head, const char* keyText)
{
    // The scramble of a prefix depends on that prefix only, so the count
    // field unscrambles alone.
    std::uint8_t field[8];
    std::memcpy(field, head + kCountFieldOffset, sizeof field);
    DataScrambler::unscramble(keyText, field, sizeof field);
    // In a big-endian 64-bit field the first four bytes are the high half, which is the layout.
    return be::get32(field);
}

void encode(const Directory& directory, std::uint8_t* head, const char* keyText)
{
    const std::size_t headSize = directory.headSize();
    std::memset(head, 0, headSize);
    const auto count = std::uint32_t(directory.count);
    // Layout 1 with a count of 5 is written as 0x0000000100000005.
    be::put64(head + kCountFieldOffset, (std::uint64_t(directory.layout) << 32) | count);
    for (std::size_t i = 0; i < directory.capacity(); ++i) {
        const Entry& entry = directory.entries[i];
        // A skipped position stays zero from the memset, so the entries after it keep their index.
        if (!entry.inUse()) continue;
        std::uint8_t* out = head + kEntriesOffset + i * kEntrySize;
        std::memcpy(out, entry.name, kNameSize);
        out[kNameSize - 1] = 0;
        be::put64(out + 16, std::uint64_t(entry.offset));
        be::put64(out + 24, std::uint64_t(entry.size));
    }
    DataScrambler::scramble(keyText, head + kCountFieldOffset, headSize - kCountFieldOffset);
}

std::int32_t decode(const std::uint8_t* head, std::size_t length, const char* keyText, Directory& directory)
{
    if (length < kOriginalHeadSize) return kDecodeFailed;
    const std::uint32_t layout = peekLayout(head, keyText);
    if (layout != kLayoutOriginal && layout != kLayoutExtended) return kDecodeFailed;
    const std::size_t headSize = headSizeOf(layout);
    if (length < headSize) return kDecodeFailed;

    std::vector<std::uint8_t> plain(head, head + headSize);
    DataScrambler::unscramble(keyText, plain.data() + kCountFieldOffset, headSize - kCountFieldOffset);
    const std::int32_t count = be::low32(plain.data() + kCountFieldOffset);
    // A sign-extended negative count has already failed the layout test, its high half being
    // 0xFFFFFFFF; this catches a low half with its top bit set under a known layout.
    if (count < 0) return kDecodeFailed;

    directory = Directory{};
    directory.layout = layout;
    // The layout must be assigned before this line, since capacity() depends on it.
    directory.count = std::min<std::int64_t>(count, std::int64_t(directory.capacity()));
    for (std::int64_t i = 0; i < directory.count; ++i) {
        const std::uint8_t* in = plain.data() + kEntriesOffset + std::size_t(i) * kEntrySize;
        Entry& entry = directory.entries[std::size_t(i)];
        std::memcpy(entry.name, in, kNameSize);
        entry.name[kNameSize - 1] = 0;
        entry.offset = std::int64_t(be::get64(in + 16));
        entry.size = std::int64_t(be::get64(in + 24));
    }
    return 0;
}

bool fitsWithin(const Directory& directory, std::int64_t containerSize)
{
    const auto headSize = std::int64_t(directory.headSize());
    return std::all_of(directory.entries.begin(), directory.entries.begin() + directory.count, [&](const Entry& entry) {
        // Subtracting after the offset test avoids the overflow that offset + size could cause. In
        // a container of 10,000 bytes, offset 9,000 with size 1,000 fits and size 1,001 does not.
        return !entry.inUse() || (entry.offset >= headSize && entry.size >= 0 && entry.offset <= containerSize &&
                                  entry.size <= containerSize - entry.offset);
    });
}

} // namespace dravel::fw::db::SecureStorageDirectory
