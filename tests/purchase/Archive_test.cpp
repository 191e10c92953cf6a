// Archive extraction: the scrambled stream, entries and chunks, the failure
// texts, names that try to leave the destination, and tree removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

#include "TempDir.h"
#include "purchase/Archive.h"
#include "purchase/ArchiveScramble.h"
#include "purchase/CipherConstants.h"
#include "purchase/MemoryPool.h"

namespace {

namespace fs = std::filesystem;
using purchase::FileArchiver;

// Writes an archive stream the way the library's archives are made; the
// helpers that bend the format say so.
class ArchiveWriter {
public:
    // The count goes in first and is not compared with the entries added later, so the caller has
    // to pass the matching number.
    explicit ArchiveWriter(std::uint32_t fileCount) { u32(fileCount); }

    // The chunk count rounds up: 10000 bytes in chunks of 4096 give (10000 + 4095) / 4096 = 3.
    // Empty content gives a count of 0 and no chunks, which is how empty files and folder entries
    // are written.
    ArchiveWriter& file(const std::string& name, const std::string& content, std::size_t chunkSize = 4096)
    {
        header(name, content.size());
        const std::size_t chunks = (content.size() + chunkSize - 1) / chunkSize;
        u64(chunks);
        for (std::size_t offset = 0; offset < content.size(); offset += chunkSize) {
            chunk(content.substr(offset, chunkSize));
        }
        return *this;
    }

    // Name, size and chunk count only: the caller adds the chunks.
    ArchiveWriter& header(const std::string& name, std::uint64_t size)
    {
        // The name is stored by length without a terminator, so it may hold a zero byte or be
        // empty.
        u32(std::uint32_t(name.size()));
        plain_ += name;
        u64(size);
        return *this;
    }

    // Appends raw size, packed size and the zlib data. A claimedRawSize of 0 means the true size;
    // other values go into the stream unchecked so that a test can lie about it.
    ArchiveWriter& chunk(const std::string& raw, std::uint32_t claimedRawSize = 0, bool damaged = false)
    {
        // compressBound gives the largest size the packed data can have; compress2 then reports
        // the real one, and the string is cut to it.
        std::string packed(compressBound(uLong(raw.size())), '\0');
        uLongf packedSize = uLongf(packed.size());
        compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  uLong(raw.size()), Z_BEST_COMPRESSION);
        packed.resize(packedSize);
        if (damaged) {
            // Flips bits in the middle and in the last byte, which belongs to the Adler-32
            // checksum at the end of a zlib stream. The sizes stay right, so only inflating the
            // chunk can reveal the damage.
            packed[packed.size() / 2] ^= 0x5A;
            packed[packed.size() - 1] ^= 0x5A;
        }
        u32(claimedRawSize != 0 ? claimedRawSize : std::uint32_t(raw.size()));
        u32(std::uint32_t(packed.size()));
        plain_ += packed;
        return *this;
    }

    ArchiveWriter& bytes(const std::string& raw)
    {
        plain_ += raw;
        return *this;
    }
    ArchiveWriter& u32(std::uint32_t value) { return bigEndian(value, 4); }
    ArchiveWriter& u64(std::uint64_t value) { return bigEndian(value, 8); }

    // Scrambles a copy with a new scrambler, so plain_ stays readable and the same writer can
    // produce the same archive again.
    std::string scrambled() const
    {
        std::string stored = plain_;
        purchase::ArchiveScrambler scrambler;
        scrambler.scramble(reinterpret_cast<std::uint8_t*>(stored.data()), stored.size());
        return stored;
    }

private:
    ArchiveWriter& bigEndian(std::uint64_t value, int bytes)
    {
        // Most significant byte first: 1000 in four bytes becomes 00 00 03 E8.
        for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
            plain_ += char(value >> shift);
        }
        return *this;
    }

    std::string plain_;
};

// Keeps a copy of each progress report, in the order received, for checks after the run.
class RecordingListener final : public FileArchiver::IExtractEvent {
public:
    void onProgress(const FileArchiver::Progress& progress) override { events.push_back(progress); }
    std::vector<FileArchiver::Progress> events;
};

// Every file below `root`, relative, sorted.
std::vector<std::string> listTree(const fs::path& root)
{
    std::vector<std::string> names;
    // A missing root counts as an empty tree, so a test can list the destination even when
    // extraction never created it.
    if (!fs::exists(root)) {
        return names;
    }
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // The slash marks folders, so a folder and a file of the same name differ in the lists.
        // The iterator does not descend into linked folders by default.
        names.push_back(fs::relative(entry.path(), root).string() + (entry.is_directory() ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Gives the same bytes for the same length on each run, with values that vary along the text.
std::string patterned(std::size_t length)
{
    std::string text(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        text[i] = char((i * 7) ^ (i >> 5));
    }
    return text;
}

// Gives each test its own temporary folder and listener. The pool is one shared instance, so its
// statistics are taken before the test and compared afterwards, on failing extractions as well as
// successful ones.
class Archive : public ::testing::Test {
protected:
    void SetUp() override { poolBefore_ = purchase::MemoryPool::instance().stats(); }
    void TearDown() override
    {
        // Every pool block the archiver took went back.
        const auto after = purchase::MemoryPool::instance().stats();
        EXPECT_EQ(after.freePayloadBytes, poolBefore_.freePayloadBytes);
        EXPECT_EQ(after.freeBlocks, poolBefore_.freeBlocks);
    }

    // The name is fixed, so a second call in the same test replaces the earlier archive.
    std::string writeArchive(const ArchiveWriter& writer) { return temp_.write("a.arc", writer.scrambled()); }
    // Only names the folder; whether it exists afterwards is part of what the tests look at.
    std::string destination() const { return temp_.file("out"); }

    int unpack(const std::string& archive, FileArchiver::Progress* progress = nullptr,
               FileArchiver::Filter filter = nullptr)
    {
        // A new archiver for each call carries no settings over, but listener_ is shared, so its
        // events add up over several calls in a test.
        FileArchiver archiver;
        archiver.setListener(&listener_);
        archiver.setFilter(std::move(filter));
        return archiver.unpack(archive.c_str(), destination().c_str(), progress, 0755);
    }

    dravel::test::TempDir temp_;
    RecordingListener listener_;
    purchase::MemoryPool::Stats poolBefore_;
};

TEST(ArchiveScramble, StoredBytesChainAndAreReadBackInAnySlices)
{
    using namespace purchase::constants;
    std::string plain = patterned(300);
    std::string stored = plain;
    purchase::ArchiveScrambler writer;
    writer.scramble(reinterpret_cast<std::uint8_t*>(stored.data()), stored.size());

    // stored[i] = plain[i] ^ stored[i-1] (the chain seed first) ^ table[i % 128]
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // The chain runs over stored bytes, not plain ones, so a reader has the previous value at
        // hand before it decodes the next byte.
        const std::uint8_t previous = i == 0 ? kArchiveChainSeed : std::uint8_t(stored[i - 1]);
        ASSERT_EQ(std::uint8_t(stored[i]),
                  std::uint8_t(std::uint8_t(plain[i]) ^ previous ^ kArchiveScrambleTable[i % 128]))
            << i;
    }
    purchase::ArchiveScrambler reader;
    std::size_t offset = 0;
    // The slices add up to 300 and the third ends at 132, past the table's wrap at 128. The reader
    // must therefore keep both its table position and the last stored byte from call to call.
    for (std::size_t slice : {1u, 4u, 127u, 8u, 160u}) {
        reader.descramble(reinterpret_cast<std::uint8_t*>(stored.data() + offset), slice);
        offset += slice;
    }
    EXPECT_EQ(stored, plain);
}

TEST_F(Archive, ExtractsFilesFoldersAndReportsProgress)
{
    const std::string big = patterned(10000);
    ArchiveWriter writer(4);
    // Covers a plain file, one in nested folders that spans three chunks (4096, 4096 and 1808
    // bytes), a folder entry ending in "/." and an empty file.
    writer.file("a.txt", "hello").file("sub/deep/b.bin", big, 4096).file("data/.", "").file("empty", "");
    FileArchiver::Progress progress;
    ASSERT_EQ(unpack(writeArchive(writer), &progress), 0);

    const fs::path out = destination();
    EXPECT_EQ(listTree(out),
              (std::vector<std::string>{"a.txt", "data/", "empty", "sub/", "sub/deep/", "sub/deep/b.bin"}));
    EXPECT_EQ(temp_.read("out/a.txt"), "hello");
    EXPECT_EQ(temp_.read("out/sub/deep/b.bin"), big);
    EXPECT_EQ(temp_.read("out/empty"), "");

    EXPECT_EQ(progress.filesDone, 4);
    EXPECT_EQ(progress.filesTotal, 4);
    // The big file's three chunks each moved bytes done on, ending at its size.
    std::vector<std::int64_t> bigFileSteps;
    for (const auto& event : listener_.events) {
        // The total size picks out the big file's events, as no other entry has 10000 bytes.
        if (event.bytesTotal == 10000) {
            bigFileSteps.push_back(event.bytesDone);
        }
    }
    // Starts with a report at 0, then one step per chunk; the final size is reported twice.
    EXPECT_EQ(bigFileSteps, (std::vector<std::int64_t>{0, 4096, 8192, 10000, 10000}));
}

TEST_F(Archive, ReplacesExistingFilesAndStripsTrailingSlash)
{
    temp_.write("out/a.txt", "old contents");
    ArchiveWriter writer(1);
    writer.file("a.txt", "new");
    FileArchiver archiver;
    // Calls the archiver directly, since the fixture's helper passes the destination without a
    // slash.
    ASSERT_EQ(archiver.unpack(writeArchive(writer).c_str(), (destination() + "/").c_str(), nullptr, 0755), 0);
    EXPECT_EQ(temp_.read("out/a.txt"), "new");
}

TEST_F(Archive, ArchiveWithOnlyTheCountExtractsNothing)
{
    ASSERT_EQ(unpack(writeArchive(ArchiveWriter(0))), 0);
    EXPECT_TRUE(listTree(destination()).empty());
}

TEST_F(Archive, FilterSkipsEntriesButReadsThemThrough)
{
    ArchiveWriter writer(3);
    // The skipped entry has five chunks. They must still be read, or the stream would be out of
    // step and keep2 could not be found.
    writer.file("keep1", "one").file("skip", patterned(5000), 1000).file("keep2", "two");
    std::vector<std::string> asked;
    const auto filter = [&asked](const char* name) {
        asked.emplace_back(name);
        return std::string(name) != "skip";
    };
    ASSERT_EQ(unpack(writeArchive(writer), nullptr, filter), 0);
    // The filter is asked once per entry and in archive order, so one that records or counts names
    // gets no repeats.
    EXPECT_EQ(asked, (std::vector<std::string>{"keep1", "skip", "keep2"}));
    EXPECT_EQ(listTree(destination()), (std::vector<std::string>{"keep1", "keep2"}));
}

TEST_F(Archive, DamagedChunkFailsAndDeletesTheArchive)
{
    ArchiveWriter writer(2);
    writer.file("first", "intact");
    // The header's 8000 bytes match the two chunks of 4000, so sizes give no hint; only the second
    // chunk's content is bad.
    writer.header("second", 8000).u64(2).chunk(patterned(4000)).chunk(patterned(4000), 0, true);
    temp_.write("out/first", "installed");
    const std::string archive = writeArchive(writer);

    // Verifying finds the damage and leaves everything as it was.
    FileArchiver::Progress progress;
    FileArchiver checker;
    EXPECT_EQ(checker.verify(archive.c_str(), destination().c_str(), &progress), FileArchiver::kErrorChunk);
    // The free function reports the archiver's code shifted down by 47, so the two sets of numbers
    // must not be compared directly.
    EXPECT_EQ(purchase::verifyArchive(archive.c_str(), destination().c_str()), FileArchiver::kErrorChunk - 47);
    EXPECT_TRUE(fs::exists(archive));

    // Unlike verify, unpack deletes an archive with a bad chunk. Refusals for an unsafe name or a
    // wrong size leave it in place, as other tests here check.
    EXPECT_EQ(unpack(archive, &progress), FileArchiver::kErrorChunk);
    EXPECT_FALSE(fs::exists(archive));
    // The message is a source tag, a number for the failing step, and the path concerned, ended by
    // a newline.
    EXPECT_EQ(std::string(progress.message), "[purchase/src/common/FileArchiver][664] " + destination() + "/second\n");
    // Found before anything was written: the entry in front of the damaged
    // one did not replace the installed file.
    EXPECT_EQ(listTree(destination()), (std::vector<std::string>{"first"}));
    EXPECT_EQ(temp_.read("out/first"), "installed");

    // A caller that only looks at an archive keeps it.
    const std::string kept = writeArchive(writer);
    FileArchiver looker;
    looker.setKeepDamagedArchive(true);
    EXPECT_EQ(looker.unpack(kept.c_str(), destination().c_str(), nullptr, 0755), FileArchiver::kErrorChunk);
    EXPECT_TRUE(fs::exists(kept));
}

TEST_F(Archive, ChunkThatInflatesShortIsDamaged)
{
    ArchiveWriter writer(1);
    // Header and chunk both claim 200 bytes and so agree with each other; only the 100 bytes that
    // come out of inflating give the chunk away.
    writer.header("short", 200).u64(1).chunk(patterned(100), 200);
    EXPECT_EQ(unpack(writeArchive(writer)), FileArchiver::kErrorChunk);
    EXPECT_TRUE(listTree(destination()).empty());
}

TEST_F(Archive, NamesLeavingTheDestinationAreRefusedBeforeAnythingIsWritten)
{
    // Covers parent steps, absolute paths, backslashes, a drive prefix, an embedded zero byte and
    // the empty name. The explicit length of 3 keeps the part after the zero byte, which a plain
    // literal would lose.
    const std::string hostile[] = {"../x", "a/../../x", "..", "/tmp/x", "a\\..\\x", "C:x", std::string("a\0b", 3), ""};
    for (const std::string& name : hostile) {
        SCOPED_TRACE(name);
        ArchiveWriter writer(2);
        writer.file("harmless", "first").file(name, "payload");
        FileArchiver::Progress progress;
        const std::string archive = writeArchive(writer);
        EXPECT_EQ(unpack(archive, &progress), FileArchiver::kErrorUnsafeName);
        EXPECT_EQ(std::string(progress.message), "[purchase/src/common/FileArchiver][556] " + destination() + "\n");
        EXPECT_TRUE(fs::exists(archive));
        // Not even the harmless entry in front of it.
        EXPECT_TRUE(listTree(temp_.path()) == (std::vector<std::string>{"a.arc"}));
    }
}

TEST_F(Archive, LinksInsideTheDestinationCannotLeadOutOfIt)
{
    fs::create_directories(temp_.path() / "out");
    fs::create_directories(temp_.path() / "elsewhere");
    fs::create_directory_symlink(temp_.path() / "elsewhere", temp_.path() / "out" / "link");
    ArchiveWriter writer(1);
    // The name holds no parent step and looks harmless as text; only following the link on disk
    // shows that it leaves the destination.
    writer.file("link/x", "escaped");
    EXPECT_EQ(unpack(writeArchive(writer)), FileArchiver::kErrorUnsafeName);
    EXPECT_TRUE(listTree(temp_.path() / "elsewhere").empty());
}

// The folders of an entry are made only once the part of its way that
// exists already is known to stay inside: a link must not get a folder made
// outside before the entry is refused.
TEST_F(Archive, LinkCheckedBeforeFolders)
{
    fs::create_directories(temp_.path() / "out");
    fs::create_directories(temp_.path() / "elsewhere");
    fs::create_directory_symlink(temp_.path() / "elsewhere", temp_.path() / "out" / "link");
    // A link whose target does not exist. Making folders through it would create the target
    // outside, which is checked below.
    fs::create_directory_symlink(temp_.path() / "nowhere", temp_.path() / "out" / "dangling");
    for (const std::string name : {"link/made/deeper/x", "dangling/made/x"}) {
        SCOPED_TRACE(name);
        ArchiveWriter writer(1);
        writer.file(name, "escaped");
        FileArchiver::Progress progress;
        EXPECT_EQ(unpack(writeArchive(writer), &progress), FileArchiver::kErrorUnsafeName);
        // The number 595 differs from the 556 given for names refused by their text, so the
        // message tells which check stopped the entry. Here the path includes the entry's name.
        EXPECT_EQ(std::string(progress.message),
                  "[purchase/src/common/FileArchiver][595] " + destination() + "/" + name + "\n");
        EXPECT_TRUE(listTree(temp_.path() / "elsewhere").empty());
        EXPECT_FALSE(fs::exists(temp_.path() / "nowhere"));
    }
    // New folders below a folder of its own are still made.
    ArchiveWriter writer(1);
    // Runs with both links still in the destination, showing that they do not hinder entries that
    // do not pass through them.
    writer.file("made/deeper/x", "inside");
    ASSERT_EQ(unpack(writeArchive(writer)), 0);
    EXPECT_EQ(temp_.read("out/made/deeper/x"), "inside");
}

// Only a last component of "." makes a folder entry; a file may end in a dot.
TEST_F(Archive, FileNamesEndingInDot)
{
    ArchiveWriter writer(5);
    // The name "..dots.." begins with two dots but is no parent step, so it is an ordinary file.
    // The entry "." alone stands for the destination itself and adds nothing to the listing.
    writer.file("notes.", "kept").file("sub/v1.", "one").file("sub/..dots..", "two").file("folder/.", "").file(".", "");
    ASSERT_EQ(unpack(writeArchive(writer)), 0);
    EXPECT_EQ(listTree(destination()),
              (std::vector<std::string>{"folder/", "notes.", "sub/", "sub/..dots..", "sub/v1."}));
    EXPECT_EQ(temp_.read("out/notes."), "kept");
    EXPECT_EQ(temp_.read("out/sub/v1."), "one");
    EXPECT_EQ(temp_.read("out/sub/..dots.."), "two");
}

// A file whose header size is not what its chunks hold is damaged, and found
// before the entries in front of it are written.
TEST_F(Archive, SizeMismatchRefused)
{
    struct Case {
        const char* what;
        std::uint64_t claimed;
        std::vector<std::string> chunks;
    };
    // Claimed against actual bytes: 9000 to 8000, 3 to 5, 4 to 0, and 0 to 6 for the folder. Each
    // chunk is sound in itself, so only the sum over the entry shows the mismatch.
    const Case cases[] = {
        {"size above the data", 9000, {patterned(4000), patterned(4000)}},
        {"size below the data", 3, {"hello"}},
        {"a size without chunks", 4, {}},
        {"a folder with data", 0, {"hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveWriter writer(2);
        writer.file("first", "fine");
        // The name follows from the case's text, so rewording "a folder with data" in the table
        // would turn that case into an ordinary file.
        const std::string name = std::string(c.what) == "a folder with data" ? "dir/." : "bad";
        writer.header(name, c.claimed).u64(c.chunks.size());
        for (const std::string& raw : c.chunks) {
            writer.chunk(raw);
        }
        const std::string archive = writeArchive(writer);
        FileArchiver::Progress progress;
        EXPECT_EQ(unpack(archive, &progress), FileArchiver::kErrorSizeMismatch);
        EXPECT_EQ(std::string(progress.message),
                  "[purchase/src/common/FileArchiver][690] " + destination() + "/" + name + "\n");
        EXPECT_TRUE(listTree(destination()).empty());
        EXPECT_TRUE(fs::exists(archive));
    }
}

TEST_F(Archive, CutShortArchivesFailWithTheirStep)
{
    struct Case {
        const char* what;
        std::string stored;
        // The step number expected between the second pair of brackets of the message.
        int line;
    };
    // Each stream ends one field later than the one before: at the entry count, inside the name
    // length, before the name's bytes, before the chunk count, and before the 99 announced bytes
    // of packed data.
    const Case cases[] = {
        {"empty stream", "", 530},
        {"partial name length", ArchiveWriter(1).bytes(std::string(2, '\0')).scrambled(), 538},
        {"name longer than the stream", ArchiveWriter(1).u32(1000).scrambled(), 550},
        {"no chunk count", ArchiveWriter(1).header("a", 5).scrambled(), 624},
        {"packed data past the end", ArchiveWriter(1).header("f", 4).u64(1).u32(4).u32(99).scrambled(), 655},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string archive = temp_.write("a.arc", c.stored);
        FileArchiver::Progress progress;
        EXPECT_EQ(unpack(archive, &progress), FileArchiver::kErrorIo);
        // The brackets and the space are part of the search, so the number cannot match by chance
        // inside a path.
        EXPECT_NE(std::string(progress.message).find("][" + std::to_string(c.line) + "] "), std::string::npos)
            << progress.message;
        EXPECT_TRUE(listTree(destination()).empty());
    }
}

TEST_F(Archive, ChunkTooLargeForThePoolFailsCleanly)
{
    ArchiveWriter writer(1);
    // Only the claimed size is large, 4 MiB, while the data is one byte. The failure therefore
    // comes from asking the pool for the claimed size, and TearDown checks that nothing stays
    // taken.
    writer.header("huge", 4u << 20).u64(1).chunk("x", 4u << 20);
    FileArchiver::Progress progress;
    EXPECT_EQ(unpack(writeArchive(writer), &progress), FileArchiver::kErrorPool);
    EXPECT_EQ(std::string(progress.message), "[purchase/src/common/FileArchiver][649] " + destination() + "/huge\n");
}

TEST_F(Archive, MissingArchive)
{
    FileArchiver::Progress progress;
    const std::string missing = temp_.file("missing.arc");
    EXPECT_EQ(unpack(missing, &progress), FileArchiver::kErrorOpen);
    // The path in this message is the archive's, not the destination's, as no entry has been
    // reached yet.
    EXPECT_EQ(std::string(progress.message), "[purchase/src/common/FileArchiver][821] " + missing + "\n");
    EXPECT_EQ(purchase::unpackArchive(missing.c_str(), destination().c_str(), nullptr, nullptr), -56);
}

TEST_F(Archive, UnpackArchiveMapsCodesAndPassesTheFilter)
{
    ArchiveWriter writer(2);
    writer.file("yes", "1").file("no", "2");
    const std::string archive = writeArchive(writer);
    // Leaving out an entry through the filter is not an error, so the result is still 0.
    EXPECT_EQ(purchase::unpackArchive(archive.c_str(), destination().c_str(), nullptr,
                                      [](const char* name) { return std::string(name) == "yes"; }),
              0);
    EXPECT_EQ(listTree(destination()), (std::vector<std::string>{"yes"}));

    ArchiveWriter hostile(1);
    hostile.file("../escape", "x");
    // Writing the hostile archive replaces the first one under the same name.
    EXPECT_EQ(purchase::unpackArchive(writeArchive(hostile).c_str(), destination().c_str(), nullptr, nullptr),
              FileArchiver::kErrorUnsafeName - 47);
}

TEST_F(Archive, RemoveDirectoryRemovesTheTreeButNotWhatLinksPointTo)
{
    temp_.write("tree/a", "1");
    temp_.write("tree/sub/b", "2");
    temp_.write("tree/sub/deeper/c", "3");
    temp_.write("outside/keep", "4");
    // The link sits two levels down, so the removal meets it while walking. It must delete the
    // link itself and not descend into the folder behind it.
    fs::create_directory_symlink(temp_.path() / "outside", temp_.path() / "tree" / "sub" / "link");

    std::vector<std::string> logLines;
    FileArchiver archiver;
    archiver.setLogEnabled(true);
    archiver.setLogSink([&logLines](const char* text) { logLines.emplace_back(text); });
    EXPECT_EQ(archiver.removeDirectory(temp_.file("tree").c_str()), 0);
    EXPECT_FALSE(fs::exists(temp_.path() / "tree"));
    EXPECT_EQ(temp_.read("outside/keep"), "4");
    // An empty log means that no step of the removal reported an error.
    EXPECT_TRUE(logLines.empty());
}

TEST_F(Archive, RemoveDirectoryPassesOverDoubleDotNames)
{
    temp_.write("tree/..x", "stays");
    temp_.write("tree/.hidden", "goes");
    std::vector<std::string> logLines;
    FileArchiver archiver;
    archiver.setLogEnabled(true);
    archiver.setLogSink([&logLines](const char* text) { logLines.emplace_back(text); });
    // The name "..x" is passed over because it begins with two dots, so the tree is not empty and
    // its folder cannot be removed. The call still returns 0; the log line is the only sign that
    // something stayed.
    EXPECT_EQ(archiver.removeDirectory(temp_.file("tree").c_str()), 0);
    EXPECT_EQ(listTree(temp_.path() / "tree"), (std::vector<std::string>{"..x"}));
    EXPECT_EQ(logLines, (std::vector<std::string>{"remove dir <" + temp_.file("tree") + "> error\n"}));
}

} // namespace
