#pragma once
// Builds pack files byte by byte, including deliberately damaged ones for
// the reader's malformed-input tests.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mkpack {

struct PackSource {
    std::string name; // '/'-separated, relative to the pack root
    std::vector<std::uint8_t> content;
    bool compress = false;
};

struct PackOptions {
    std::uint32_t version = 2;
    bool badMagic = false;                     // "KXR" followed by 0x01
    std::optional<std::uint64_t> indexEnd;     // overrides the true index end
    std::optional<std::uint64_t> storedSize;   // overrides the first entry's stored size
    std::optional<std::uint64_t> unpackedSize; // overrides the first entry's unpacked size
    std::optional<std::size_t> truncateTo;     // keeps only this many bytes
    std::vector<std::size_t> corruptOffsets;   // file offsets whose byte is inverted
};

// The whole pack image; entries are written sorted by name (unsigned bytes),
// scrambled with the engine's default table. The table must have been mixed
// (PackFile::initXorTable) before.
std::vector<std::uint8_t> buildPack(std::vector<PackSource> sources, const PackOptions& options);

} // namespace mkpack
