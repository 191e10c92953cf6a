/*
 * Builds the stream by appending big-endian numbers, names and deflated chunks to one plain
 * buffer, which is copied and scrambled as a whole at the end. The entry count goes in first, so
 * the caller must know the total beforehand and then add exactly that many entries. Each entry is
 * a header followed directly by its chunks, so the order of calls is the order in the stream.
 */
#include "ArchiveWriter.h"

#include <stdexcept>
#include <zlib.h>

#include "purchase/ArchiveScramble.h"

namespace mkarc {

ArchiveWriter::ArchiveWriter(std::uint32_t fileCount)
{
    bigEndian(fileCount, 4);
}

void ArchiveWriter::addFile(const std::string& name, const std::string& content, std::size_t chunkSize)
{
    // Rounds up to match the loop below: 130 bytes in chunks of 64 give (130 + 63) / 64 = 3, for
    // pieces of 64, 64 and 2. chunkSize must not be zero.
    header(name, content.size(), (content.size() + chunkSize - 1) / chunkSize);
    for (std::size_t offset = 0; offset < content.size(); offset += chunkSize) {
        chunk(content.substr(offset, chunkSize));
    }
}

void ArchiveWriter::addDirectory(const std::string& name)
{
    header(name + "/.", 0, 0);
}

std::string ArchiveWriter::scrambled() const
{
    // Scrambling works in place, so it runs on a copy and plain_ can still grow.
    std::string stored = plain_;
    purchase::ArchiveScrambler scrambler;
    scrambler.scramble(reinterpret_cast<std::uint8_t*>(stored.data()), stored.size());
    return stored;
}

void ArchiveWriter::header(const std::string& name, std::uint64_t size, std::uint64_t chunkCount)
{
    bigEndian(name.size(), 4);
    plain_ += name;
    bigEndian(size, 8);
    bigEndian(chunkCount, 8);
}

void ArchiveWriter::chunk(const std::string& raw)
{
    std::string packed(compressBound(uLong(raw.size())), '\0');
    uLongf packedSize = uLongf(packed.size());
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("deflate failed");
    }
    packed.resize(packedSize);
    if (damageNext_) {
        // Past the 2-byte zlib header: the deflate data and the checksum.
        for (std::size_t i = 2; i < packed.size(); i += 3) {
            packed[i] = char(packed[i] ^ 0xA5);
        }
        damageNext_ = false;
    }
    bigEndian(raw.size(), 4);
    bigEndian(packed.size(), 4);
    plain_ += packed;
}

void ArchiveWriter::bigEndian(std::uint64_t value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
        // The cast keeps the low eight bits: 0x0102 in 4 bytes becomes 00 00 01 02.
        plain_ += char(value >> shift);
    }
}

} // namespace mkarc
