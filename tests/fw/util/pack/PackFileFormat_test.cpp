// The pack format at byte level: the scramble table, hand-built packs, what
// mkpack writes, damaged headers and indexes, and round trips of every version.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "PackTestSupport.h"
#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/MD5.h"
#include "dravel/fw/util/PackFile.h"
#include "dravel/fw/util/PackKeys.h"

using dravel::fw::util::PackFile;
namespace PackKeys = dravel::fw::util::PackKeys;
using dravel::test::TempDir;

namespace {

class PackFormat : public ::testing::Test {
protected:
    // The table is shared by the whole process, and mixing it twice with one seed undoes the
    // mixing. Calling the mixing directly before each test would therefore flip between two
    // tables.
    void SetUp() override { dravel::test::ensurePackTableMixed(); }
};

// Fills from the last byte backwards while the value shifts right: 0x0102 in four bytes becomes 00
// 00 01 02. The vector is not grown, so the bytes from at to at + count - 1 must already exist.
void putBigEndian(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t value, int count)
{
    for (int i = count - 1; i >= 0; --i, value >>= 8) out[at + std::size_t(i)] = std::uint8_t(value);
}

using dravel::test::readBytes;
using dravel::test::writeBytes;

// A version 1 pack built field by field: entries "a" ("hi") and "b/c"
// ("xyz"); names sit in the index area at file offsets.
std::vector<std::uint8_t> handBuiltPack()
{
    // The explicit length keeps the embedded NULs: "a" takes two bytes and "b/c" takes four.
    const std::string names("a\0b/c\0", 6);
    // Two entries of 32 bytes and 6 name bytes make 70, so the index ends at file offset 126,
    // where the data begins.
    const std::size_t indexLength = 2 * 32 + names.size();
    // Zero filling matters because fields that are not set below, such as the last one in each
    // entry, must read as 0.
    std::vector<std::uint8_t> pack(56 + indexLength, 0);
    std::memcpy(pack.data(), "KXR\0", 4);
    putBigEndian(pack, 4, 1, 4);
    putBigEndian(pack, 8, 2, 8);
    putBigEndian(pack, 16, 56 + indexLength, 8);
    // entry 0: name at file offset 56 + 64, data at 0, 2 bytes stored plain
    putBigEndian(pack, 56, 56 + 64, 8);
    putBigEndian(pack, 56 + 16, 2, 8);
    // entry 1: name after "a\0", data at 2, 3 bytes
    putBigEndian(pack, 88, 56 + 64 + 2, 8);
    // Data offsets count from the end of the index, not from the start of the file: "xyz" at 2
    // follows the two bytes of "hi" and lies at file offset 128.
    putBigEndian(pack, 88 + 8, 2, 8);
    putBigEndian(pack, 88 + 16, 3, 8);
    std::memcpy(pack.data() + 56 + 64, names.data(), names.size());
    // Comes last, once all the index fields are in place, since later plain writes would not be
    // scrambled. The 56 header bytes stay plain.
    PackFile::applyXor(pack.data() + 56, indexLength, 0);

    std::vector<std::uint8_t> first{'h', 'i'};
    std::vector<std::uint8_t> second{'x', 'y', 'z'};
    PackFile::applyXor(first.data(), first.size(), 0); // each entry from table index 0
    PackFile::applyXor(second.data(), second.size(), 0);
    pack.insert(pack.end(), first.begin(), first.end());
    pack.insert(pack.end(), second.begin(), second.end());
    return pack;
}

std::string readEntry(PackFile& pack, const std::string& name)
{
    const std::int32_t descriptor = pack.open(name);
    EXPECT_GE(descriptor, 0) << name;
    // The failure is already recorded, and going on would look up an entry that may not exist.
    if (descriptor < 0) return {};
    // Eight bytes more than the entry holds are requested, so a read that runs past its end makes
    // the content too long and fails the comparison.
    std::string content(std::size_t(pack.entry(pack.findEntry(name)).contentSize()) + 8, '\0');
    const std::int32_t got = pack.read(descriptor, content.data(), content.size());
    pack.close(descriptor);
    // An error code is negative and would become a huge size when cast, so it is raised to 0 first
    // and a failed read yields an empty string.
    content.resize(std::size_t(std::max(got, 0)));
    return content;
}

} // namespace

// The mixing runs CRC-32 from the start state over the block number and
// MD5s the seed with it; recomputed here with a bitwise CRC.
TEST_F(PackFormat, TableBlocksAreStoredBytesXorMd5OfSeedAndCrc)
{
    std::uint8_t table[64] = {};
    PackFile::applyXor(table, sizeof table, 0); // zeros read back the mixed table
    // The 64 bytes hold four 16-byte blocks, of which three are recomputed. Blocks 1 and 3 show
    // that the block number really enters the mix.
    for (std::uint32_t block : {0u, 1u, 3u}) {
        std::uint32_t crc = PackKeys::kCrcStartState;
        // The block number is hashed as four big-endian bytes; the samples are below 256, so only
        // the last byte is ever nonzero.
        const std::uint8_t number[4] = {0, 0, 0, std::uint8_t(block)};
        for (std::uint8_t byte : number) {
            crc ^= byte;
            for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        // CRC-32 ends by inverting the register, and leaving this out would change the whole
        // digest.
        crc = ~crc;
        std::string message(PackKeys::kDefaultSeedText);
        // The CRC goes behind the seed text highest byte first; another byte order gives another
        // digest.
        for (int shift = 24; shift >= 0; shift -= 8) message.push_back(char(crc >> shift));
        const auto mix = dravel::fw::MD5::digest(message.data(), message.size());
        for (std::size_t k = 0; k < 16; ++k)
            EXPECT_EQ(table[block * 16 + k], PackKeys::kStoredXorTable[block * 16 + k] ^ mix[k]) << block << ":" << k;
    }
}

TEST_F(PackFormat, MixingTwiceRestoresTheTableAndIndexesWrap)
{
    std::uint8_t before[32] = {};
    PackFile::applyXor(before, sizeof before, 100);
    // Mixing XORs the table, so the same seed applied again cancels itself. The second call below
    // is also what gives later tests their usual table back.
    PackFile::initXorTable("0123456789abcdef0123456789abcdef");
    std::uint8_t once[32] = {};
    PackFile::applyXor(once, sizeof once, 100);
    PackFile::initXorTable("0123456789abcdef0123456789abcdef");
    std::uint8_t twice[32] = {};
    PackFile::applyXor(twice, sizeof twice, 100);
    EXPECT_NE(0, std::memcmp(before, once, sizeof once));
    EXPECT_EQ(0, std::memcmp(before, twice, sizeof twice));

    std::uint8_t across[16] = {};
    // Starts eight bytes before the end of the 65536-byte table, so the first half uses its last
    // bytes and the second half begins again at index 0.
    PackFile::applyXor(across, sizeof across, 65536 - 8);
    std::uint8_t pieces[16] = {};
    PackFile::applyXor(pieces, 8, 65536 - 8);
    PackFile::applyXor(pieces + 8, 8, 0);
    EXPECT_EQ(0, std::memcmp(across, pieces, sizeof pieces));
}

TEST_F(PackFormat, ReadsHandBuiltVersion1Pack)
{
    TempDir dir;
    const std::string path = dir.file("hand.pack");
    writeBytes(path, handBuiltPack());
    for (bool inMemory : {false, true}) {
        PackFile pack(path, inMemory);
        ASSERT_TRUE(pack.isOpen());
        ASSERT_EQ(pack.count(), 2);
        EXPECT_EQ(pack.entryName(0), "a");
        EXPECT_EQ(pack.entryName(1), "b/c");
        EXPECT_EQ(pack.prefix(), "");
        EXPECT_EQ(readEntry(pack, "a"), "hi");
        EXPECT_EQ(readEntry(pack, "b/c"), "xyz");
        // Only a pack read from disk reports a modification time; the in-memory one gives 0.
        EXPECT_EQ(pack.modifiedTime() != 0, !inMemory);
    }
}

TEST_F(PackFormat, MkpackWritesBigEndianHeaderAndSortedEntries)
{
    TempDir dir;
    const std::string path =
        dravel::test::makePack(dir, "src", {{"b", "22"}, {"a", "1"}, {"B", "333"}}, "out.pack", {"--version", "1"});
    std::vector<std::uint8_t> bytes = readBytes(path);
    // Fatal, because the lines below index straight into the header and the entries.
    ASSERT_GE(bytes.size(), 56u + 3 * 32);
    // The sixteen bytes are the magic, the version 1 in four bytes and the entry count 3 in eight.
    EXPECT_EQ(0, std::memcmp(bytes.data(), "KXR\0\0\0\0\1\0\0\0\0\0\0\0\3", 16));
    // Only the two lowest bytes of the eight-byte field are read, enough for an index end below
    // 65536. Here it is 56 + 96 + 6 = 158.
    const std::uint64_t indexEnd = (std::uint64_t(bytes[22]) << 8) | bytes[23];
    EXPECT_EQ(indexEnd, 56u + 3 * 32 + std::string("B\0a\0b\0", 6).size());
    PackFile::applyXor(bytes.data() + 56, std::size_t(indexEnd - 56), 0);
    // Entry 1 ("a") holds the second name and the data after "B"'s 3 bytes.
    const std::uint8_t* second = bytes.data() + 56 + 32;
    // 'B' (0x42) sorts before 'a' (0x61), so the first name fills two bytes and the second starts
    // at file offset 154.
    EXPECT_EQ(second[7], 56 + 96 + 2);
    EXPECT_EQ(second[15], 3);
    EXPECT_EQ(second[23], 1);
    // The last field stays 0 for an entry stored plain, as in the hand-built pack.
    EXPECT_EQ(second[31], 0);
    EXPECT_EQ(0, std::memcmp(bytes.data() + 56 + 96, "B\0a\0b\0", 6)) << "names sorted by unsigned bytes";
}

TEST_F(PackFormat, DamagedPacksStayClosed)
{
    TempDir dir;
    const std::string good = dravel::test::makePack(dir, "src", {{"a.txt", "alpha"}, {"b.txt", "beta"}}, "good.pack");
    // The size of the intact pack gives the smallest index end that lies outside the file, one
    // byte more.
    const std::size_t size = readBytes(good).size();
    struct Case {
        const char* what;
        std::vector<std::string> options;
    };
    // Each case breaks one rule: the header takes 56 bytes, the index must end inside the file and
    // after the header, and two entries need it to reach at least 120. An end of 80 leaves room
    // for only 24 bytes.
    const std::vector<Case> cases = {
        {"40 bytes", {"--truncate", "40"}},
        {"55 bytes", {"--truncate", "55"}},
        {"wrong magic", {"--bad-magic"}},
        {"index end past the file", {"--index-end", std::to_string(size + 1)}},
        {"index end inside the header", {"--index-end", "20"}},
        {"entry table larger than the index", {"--index-end", "80"}},
        {"name table not a zlib stream", {"--corrupt", std::to_string(56 + 64)}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string path =
            dravel::test::makePack(dir, "src", {}, "bad" + std::to_string(i) + ".pack", cases[i].options);
        for (bool inMemory : {false, true}) {
            PackFile pack(path, inMemory);
            EXPECT_FALSE(pack.isOpen()) << cases[i].what << (inMemory ? " (memory)" : " (file)");
            EXPECT_EQ(pack.count(), 0) << cases[i].what;
            EXPECT_EQ(pack.openError(), PackFile::kErrorEntryUnreadable) << cases[i].what;
            // Opening an entry in a closed pack reports "not found", not the error that kept the
            // pack closed.
            EXPECT_EQ(pack.open("a.txt"), PackFile::kErrorNotFound) << cases[i].what;
        }
    }
}

TEST_F(PackFormat, NameOffsetsOutsideTheIndexCloseThePack)
{
    TempDir dir;
    std::vector<std::uint8_t> bytes = handBuiltPack();
    // Entry 1's name offset (low byte at 56 + 32 + 7) moved past the index area.
    bytes[56 + 32 + 7] ^= 0x7F;
    writeBytes(dir.file("names.pack"), bytes);
    EXPECT_FALSE(PackFile(dir.file("names.pack"), false).isOpen());
    // The last name's NUL replaced: the name would run past the index.
    bytes = handBuiltPack();
    // Offset 125 is the final NUL; after unscrambling it reads 0x5A, a 'Z', and no terminator is
    // left before the index ends.
    bytes[56 + 64 + 5] ^= 0x5A;
    writeBytes(dir.file("nul.pack"), bytes);
    EXPECT_FALSE(PackFile(dir.file("nul.pack"), true).isOpen());
}

TEST_F(PackFormat, EmptyAndMissingPacks)
{
    TempDir dir;
    const std::string empty = dravel::test::makePack(dir, "empty", {}, "empty.pack");
    PackFile pack(empty, false);
    EXPECT_TRUE(pack.isOpen()) << "a 56-byte pack with no entries is a pack";
    EXPECT_EQ(pack.count(), 0);
    EXPECT_EQ(pack.open("anything"), PackFile::kErrorNotFound);
    // No entries is not an error: the pack is open and its error stays 0, unlike the missing pack
    // below.
    EXPECT_EQ(pack.openError(), 0);
    // A pack that is not there holds nothing; a folder is no pack.
    std::filesystem::create_directories(dir.file("folder.pack"));
    for (bool inMemory : {false, true}) {
        const PackFile missing(dir.file("missing.pack"), inMemory);
        EXPECT_FALSE(missing.isOpen());
        EXPECT_EQ(missing.openError(), PackFile::kErrorNotFound);
        const PackFile folder(dir.file("folder.pack"), inMemory);
        EXPECT_FALSE(folder.isOpen());
        // A folder is told apart from a missing file by the system's own error, mapped from errno.
        EXPECT_EQ(folder.openError(), dravel::fw::util::ErrorCode::fromErrno(EISDIR));
    }
}

// mkpack to reader for every version, stored and compressed, from disk and memory.
TEST_F(PackFormat, RoundTripsAFolderThroughMkpack)
{
    TempDir dir;
    std::string large(200000, '\0');
    // The bytes vary along the file, so data read from a wrong offset or in the wrong order does
    // not match by chance as it could with one repeated value.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = char((i * 7919) >> 3);
    const std::map<std::string, std::string> files = {{"readme.txt", "hello pack"},
                                                      {"data/table.bin", large},
                                                      {"data/empty.txt", ""},
                                                      {"data/sub/deep.dat", std::string(70000, 'q')},
                                                      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "utf-8 name"}};
    for (const char* version : {"0", "1", "2"}) {
        for (const bool compress : {false, true}) {
            std::vector<std::string> options = {"--version", version};
            if (compress) options.push_back("--compress-all");
            const std::string name = std::string("v") + version + (compress ? "z" : "s") + ".pack";
            const std::string path = dravel::test::makePack(dir, "src", files, name, options);
            for (bool inMemory : {false, true}) {
                PackFile pack(path, inMemory);
                ASSERT_TRUE(pack.isOpen()) << name;
                ASSERT_EQ(pack.count(), std::int32_t(files.size())) << name;
                for (const auto& [file, content] : files) {
                    // An empty file is stored plain even when everything is to be compressed, so
                    // the flag is expected only for entries with content.
                    EXPECT_EQ(pack.entry(pack.findEntry(file)).isCompressed(), compress && !content.empty()) << file;
                    EXPECT_EQ(readEntry(pack, file), content) << name << " " << file;
                }
            }
        }
    }
}
