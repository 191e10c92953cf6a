#pragma once
// Builds pre-rendered glyph files in memory for tests: the 24-byte header
// with the style key at byte 12 and the count at byte 8, then 48-byte entries
// (little-endian) without glyph data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dravel::test {

class PreRenderedFile {
public:
    // A key of {size, size, bold 0, italic 0}.
    static PreRenderedFile withSize(std::uint8_t size)
    {
        PreRenderedFile file;
        file.bytes_[12] = size;
        file.bytes_[13] = size;
        return file;
    }

    // Entries go in the order added; the metrics are 26.6 except the ink edge.
    PreRenderedFile& add(std::uint32_t code, std::int32_t advance, std::int32_t top, std::int32_t height,
                         std::uint16_t inkRight)
    {
        std::vector<std::uint8_t> entry(48, 0);
        put(entry, 0, code);
        put(entry, 8, static_cast<std::uint32_t>(height));
        put(entry, 16, static_cast<std::uint32_t>(top));
        put(entry, 20, static_cast<std::uint32_t>(advance));
        entry[42] = static_cast<std::uint8_t>(inkRight);
        entry[43] = static_cast<std::uint8_t>(inkRight >> 8);
        bytes_.insert(bytes_.end(), entry.begin(), entry.end());
        put(bytes_, 8, count() + 1);
        return *this;
    }
    PreRenderedFile& setCount(std::uint32_t count)
    {
        put(bytes_, 8, count);
        return *this;
    }
    PreRenderedFile& setDataOffset(std::size_t index, std::uint32_t offset)
    {
        put(bytes_, 24 + index * 48 + 44, offset);
        return *this;
    }
    // Bytes appended after the entry table.
    PreRenderedFile& appendData(std::size_t size)
    {
        bytes_.resize(bytes_.size() + size, 0x5A);
        return *this;
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> cutTo(std::size_t size) const
    {
        return {bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes_.size()))};
    }

private:
    std::uint32_t count() const
    {
        return std::uint32_t{bytes_[8]} | std::uint32_t{bytes_[9]} << 8 | std::uint32_t{bytes_[10]} << 16 |
               std::uint32_t{bytes_[11]} << 24;
    }
    static void put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }

    std::vector<std::uint8_t> bytes_ = std::vector<std::uint8_t>(24, 0);
};

} // namespace dravel::test
