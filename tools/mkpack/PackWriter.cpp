/*
 * Lays out a pack in memory as header, index and data, where the index is the entry table followed
 * by the names. A first pass over the sorted sources gathers names, data and their offsets; only
 * then is the table's size used to fix up name offsets and write the records. Index and file data
 * are scrambled separately, while the header stays plain. Size overrides go in before the index is
 * scrambled, byte damage after the image is complete.
 */
#include "PackWriter.h"

#include <algorithm>
#include <cstring>

#include "dravel/fw/util/PackFile.h"
#include "dravel/fw/util/Zlib.h"
#include "dravel/fw/util/BigEndian.h"

namespace mkpack {
namespace {

namespace be = dravel::fw::be;

using dravel::fw::util::PackFile;

struct EntryRecord {
    std::uint64_t nameOffset = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t storedSize = 0;
    std::uint64_t unpackedSize = 0;
};

} // namespace

std::vector<std::uint8_t> buildPack(std::vector<PackSource> sources, const PackOptions& options)
{
    std::sort(sources.begin(), sources.end(), [](const PackSource& a, const PackSource& b) { return a.name < b.name; });

    // Names: one NUL-terminated run; offsets into it, or (versions 0 and 1)
    // file offsets once the index layout is known.
    std::vector<std::uint8_t> names;
    std::vector<EntryRecord> records(sources.size());
    std::vector<std::uint8_t> data;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Taken before the name is appended: names "a" and "bc" start at 0 and 2, each followed by
        // its NUL.
        records[i].nameOffset = names.size();
        names.insert(names.end(), sources[i].name.begin(), sources[i].name.end());
        names.push_back(0);

        std::vector<std::uint8_t> stored = sources[i].content;
        // An unpacked size of 0 marks an entry stored as it is, so an empty file is left
        // uncompressed even when compression was asked for.
        if (sources[i].compress && !stored.empty()) {
            stored = dravel::fw::Zlib::compressBuffer(stored.data(), stored.size(), 0);
            records[i].unpackedSize = sources[i].content.size();
        }
        PackFile::applyXor(stored.data(), stored.size(), 0);
        records[i].dataOffset = data.size();
        records[i].storedSize = stored.size();
        data.insert(data.end(), stored.begin(), stored.end());
    }

    const std::size_t tableSize = records.size() * PackFile::kEntrySize;
    std::vector<std::uint8_t> nameArea = names;
    if (options.version >= PackFile::kCompressedNamesVersion) {
        nameArea = dravel::fw::Zlib::compressBuffer(names.data(), names.size(), 0);
    } else {
        // These versions keep the names plain right after the table, so an offset can count from
        // the start of the file. Data offsets stay relative to the data area in each version.
        for (auto& record : records) record.nameOffset += PackFile::kHeaderSize + tableSize;
    }

    if (!records.empty()) {
        // Changes only what the first entry after sorting claims; its bytes and the later data
        // offsets stay as computed.
        records[0].storedSize = options.storedSize.value_or(records[0].storedSize);
        records[0].unpackedSize = options.unpackedSize.value_or(records[0].unpackedSize);
    }
    std::vector<std::uint8_t> index(tableSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::uint8_t* field = index.data() + i * PackFile::kEntrySize;
        be::put(field, records[i].nameOffset, 8);
        be::put(field + 8, records[i].dataOffset, 8);
        be::put(field + 16, records[i].storedSize, 8);
        be::put(field + 24, records[i].unpackedSize, 8);
    }
    // An empty pack gets no name area, so its index end equals the header size.
    if (!records.empty()) index.insert(index.end(), nameArea.begin(), nameArea.end());
    PackFile::applyXor(index.data(), index.size(), 0);

    // Sized once: header, index, data.
    std::vector<std::uint8_t> pack(PackFile::kHeaderSize + index.size() + data.size(), 0);
    std::memcpy(pack.data(), PackFile::kMagic, sizeof PackFile::kMagic);
    if (options.badMagic) pack[3] = 0x01;
    be::put(pack.data() + 4, options.version, 4);
    be::put(pack.data() + 8, records.size(), 8);
    be::put(pack.data() + 16, options.indexEnd.value_or(PackFile::kHeaderSize + index.size()), 8);
    std::copy(index.begin(), index.end(), pack.begin() + PackFile::kHeaderSize);
    std::copy(data.begin(), data.end(), pack.begin() + PackFile::kHeaderSize + index.size());

    // Offsets past the end are skipped silently, and one listed twice restores its byte.
    for (const std::size_t offset : options.corruptOffsets)
        if (offset < pack.size()) pack[offset] ^= 0xFF;
    // Tests that a length was given, not that it is non-zero, so 0 yields an empty pack.
    if (options.truncateTo && *options.truncateTo < pack.size()) pack.resize(*options.truncateTo);
    return pack;
}

} // namespace mkpack
