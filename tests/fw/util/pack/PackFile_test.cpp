// Entry lookup, descriptors, reads, seeks and listings of PackFile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PackTestSupport.h"
#include "dravel/fw/util/PackFile.h"
#include "dravel/fw/util/Zlib.h"
#include "orlet/OlMemory.h"

using dravel::fw::util::PackFile;
using dravel::test::TempDir;

namespace {

// The names are in byte order, which is also the order in the pack, so tests can use 0, 1 and 2 as
// entry indexes. They share the directory "data/" and one lies deeper.
const std::map<std::string, std::string> kDataFiles = {
    {"data/a.txt", "alpha-alpha-alpha-alpha"},
    {"data/b.txt", "bravo"},
    {"data/sub/e.txt", "echo"},
};

// Each pack suite runs once reading from the file and once from memory.
class PackFileTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { dravel::test::ensurePackTableMixed(); }

    // The source folder is named after the pack, so two packs built in one test do not mix their
    // files. The suite parameter decides whether the result reads from memory.
    std::unique_ptr<PackFile> makePack(const std::map<std::string, std::string>& files, const std::string& name,
                                       std::vector<std::string> options = {})
    {
        const std::string path = dravel::test::makePack(dir_, name + "-src", files, name + ".pack", std::move(options));
        return std::make_unique<PackFile>(path, GetParam());
    }

    // As a member of the fixture it outlives the packs, which are locals of the test bodies.
    TempDir dir_;
};

// The callback accepts each name, so the walk is never cut short. A result of 0 is expected for an
// unknown directory too, which shows only as an empty list.
std::vector<std::string> listing(const PackFile& pack, std::string_view directory)
{
    std::vector<std::string> names;
    EXPECT_EQ(pack.walkDirectory(directory,
                                 [&](const std::string& name) {
                                     names.push_back(name);
                                     return true;
                                 }),
              0);
    return names;
}

// How far `step` raises the allocator's peak. The live total is first
// brought up to the old peak (uninitialised, so nothing is touched), so
// that what `step` holds at once shows whatever ran before.
template <class Step>
std::uint64_t peakGrowth(Step step)
{
    const auto before = orlet::OlMemoryProvider::getStatistics();
    // With a peak of 10 MiB and 4 MiB live, the ballast takes 6 MiB. A step that then holds 1 MiB
    // raises the peak by about that much, where without the ballast it would stay hidden below the
    // old peak.
    const auto ballast = std::make_unique_for_overwrite<std::uint8_t[]>(before.peakBytes - before.bytes);
    // Read again after the ballast, whose own allocation may have pushed the peak up a little;
    // that must not be charged to the step.
    const std::uint64_t peak = orlet::OlMemoryProvider::getStatistics().peakBytes;
    step();
    // The ballast is still alive here and is freed only on return. The peak cannot fall, so the
    // unsigned difference does not wrap.
    return orlet::OlMemoryProvider::getStatistics().peakBytes - peak;
}

} // namespace

TEST_P(PackFileTest, CommonDirectoryPrefixGuardsLookups)
{
    auto pack = makePack(kDataFiles, "data");
    EXPECT_EQ(pack->prefix(), "data/");
    EXPECT_EQ(pack->findEntry("data/b.txt"), 1);
    EXPECT_EQ(pack->findEntry("data/sub/e.txt"), 2);
    // This name lies outside the common prefix, while the next one has the prefix but no entry;
    // both give a negative result.
    EXPECT_LT(pack->findEntry("other/a.txt"), 0);
    EXPECT_LT(pack->findEntry("data/c.txt"), 0);
    // "data/c.txt" belongs between entries 1 and 2, so its insertion point is 2 and the result is
    // ~2 = -3. The complement keeps even an insertion point of 0 negative.
    EXPECT_EQ(pack->binarySearch("data/c.txt", 0, 2), ~2) << "complement of the insertion point";

    auto single = makePack({{"only/one.bin", "1"}}, "single");
    // A pack with one entry gets no prefix, although that entry sits in a directory.
    EXPECT_EQ(single->prefix(), "");
    EXPECT_EQ(single->findEntry("only/one.bin"), 0);

    auto mixed = makePack({{"dir/x", "1"}, {"dir2/y", "2"}, {"dir/sub/z", "3"}}, "mixed");
    // The names share the letters "dir", but a prefix must end at a directory boundary, so nothing
    // is left.
    EXPECT_EQ(mixed->prefix(), "") << "dir/ and dir2/ share no directory";
    EXPECT_GE(mixed->findEntry("dir2/y"), 0);
}

TEST_P(PackFileTest, ReadsFollowTheEntryPosition)
{
    auto pack = makePack(kDataFiles, "reads");
    const std::int32_t whole = pack->open("data/a.txt");
    // Each descriptor keeps its own position, even on the same entry, so one read of 20 bytes can
    // be compared with two reads of 10.
    const std::int32_t split = pack->open("data/a.txt");
    ASSERT_GE(whole, 0);
    ASSERT_GE(split, 0);
    ASSERT_NE(whole, split);
    char twenty[20];
    char first[10];
    char second[10];
    ASSERT_EQ(pack->read(whole, twenty, 20), 20);
    ASSERT_EQ(pack->read(split, first, 10), 10);
    ASSERT_EQ(pack->read(split, second, 10), 10);
    EXPECT_EQ(std::string(twenty, 20), std::string(first, 10) + std::string(second, 10));
    EXPECT_EQ(std::string(twenty, 20), "alpha-alpha-alpha-al");

    char rest[64];
    // The entry has 23 bytes and 20 are consumed, so 3 remain although 64 were asked for.
    EXPECT_EQ(pack->read(whole, rest, sizeof rest), 3) << "a read stops at the end of the entry";
    EXPECT_EQ(std::string(rest, 3), "pha");
    // At the end a read returns 0, which is not an error; errors are negative.
    EXPECT_EQ(pack->read(whole, rest, sizeof rest), 0);
    pack->close(whole);
    pack->close(split);
}

TEST_P(PackFileTest, SeeksMoveWithinAndBeyondTheContent)
{
    auto pack = makePack({{"big.txt", std::string(5000, 'z') + "tail"}}, "seek", {"--compress-all"});
    const std::int32_t fd = pack->open("big.txt");
    ASSERT_GE(fd, 0);
    EXPECT_EQ(pack->entry(0).contentSize(), 5004) << "a compressed entry reports its unpacked size";
    // The origins are 0 for the start, 1 for the current position and 2 for the end. The content
    // is 5000 + 4 bytes long.
    EXPECT_EQ(pack->seek(fd, 0, 2), 5004);
    char buffer[8];
    EXPECT_EQ(pack->read(fd, buffer, sizeof buffer), 0);
    EXPECT_EQ(pack->seek(fd, -4, 2), 5000);
    ASSERT_EQ(pack->read(fd, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "tail");
    // Reading the tail left the position at 5004, so going back by that much reaches the start.
    EXPECT_EQ(pack->seek(fd, -5004, 1), 0);
    // A position before the start is accepted and returned as it is, so a negative result from
    // seek may be a position and not an error code.
    EXPECT_EQ(pack->seek(fd, -10, 1), -10);
    EXPECT_EQ(pack->read(fd, buffer, sizeof buffer), 0) << "nothing before the start";
    EXPECT_EQ(pack->seek(fd, 99, 7), -10) << "an unknown origin leaves the position";
    EXPECT_EQ(pack->seek(fd, 1 << 20, 0), 1 << 20);
    EXPECT_EQ(pack->read(fd, buffer, sizeof buffer), 0) << "nothing past the end";
    pack->close(fd);
}

TEST_P(PackFileTest, DescriptorsBelongToOnePack)
{
    auto first = makePack(kDataFiles, "first");
    auto second = makePack(kDataFiles, "second");
    // Descriptor numbers come from one set shared by the packs, so each call must check that the
    // number belongs to the pack it is used on.
    const std::int32_t fd = first->open("data/b.txt");
    ASSERT_GE(fd, 0);
    char buffer[8];
    EXPECT_EQ(second->read(fd, buffer, sizeof buffer), PackFile::kErrorNotFound);
    EXPECT_EQ(second->seek(fd, 0, 0), PackFile::kErrorNotFound);
    second->close(fd); // not second's: must not free the number
    const std::int32_t other = second->open("data/b.txt");
    // Had the foreign close freed the number, the second pack could have been given the same one
    // while the first still used it.
    EXPECT_NE(other, fd);
    EXPECT_EQ(first->read(fd, buffer, sizeof buffer), 5);
    EXPECT_EQ(first->open("data/missing.txt"), PackFile::kErrorNotFound);
    first->close(fd);
    second->close(other);
    EXPECT_EQ(first->read(fd, buffer, sizeof buffer), PackFile::kErrorNotFound) << "closed";
}

TEST_P(PackFileTest, ListsOnlyDirectEntries)
{
    auto pack = makePack(kDataFiles, "list");
    using Names = std::vector<std::string>;
    // "data/sub/e.txt" contributes nothing here, not even the folder name "sub".
    EXPECT_EQ(listing(*pack, "data"), (Names{".", "..", "a.txt", "b.txt"}));
    // The directory name is normalized before the lookup: backslashes, doubled separators and
    // trailing slashes do not matter.
    EXPECT_EQ(listing(*pack, "data\\\\sub//"), (Names{".", "..", "e.txt"}));
    // A file is no directory, so even the two dot names are left out.
    EXPECT_EQ(listing(*pack, "data/a.txt"), Names{});
    EXPECT_EQ(listing(*pack, "nowhere"), Names{});
    EXPECT_EQ(listing(*pack, ""), Names{}) << "no entry sits at the top level";

    auto top = makePack({{"root.txt", "r"}, {"dir/x", "x"}}, "top");
    EXPECT_EQ(listing(*top, ""), (Names{".", "..", "root.txt"}));

    Names seen;
    pack->walkDirectory("data", [&](const std::string& name) {
        seen.push_back(name);
        // Returns true for the first two names and false at the third, so "b.txt" is never
        // delivered.
        return seen.size() < 3;
    });
    EXPECT_EQ(seen, (Names{".", "..", "a.txt"})) << "false stops the walk";
}

TEST_P(PackFileTest, DamagedEntriesFailWithoutLeakingDescriptors)
{
    // "z.txt" is compressed; bytes past the index hold its scrambled stream.
    const std::string content(3000, 'k');
    auto good = makePack({{"z.txt", content}}, "good", {"--compress-all"});
    // The intact pack supplies the offsets at which the damaged packs are hit. That works because
    // they hold the same entry name and content, and so have an index of the same length.
    const std::int64_t dataStart = good->indexEnd();
    const std::int32_t stored = good->entry(0).storedSize;

    auto corrupt =
        makePack({{"z.txt", content}}, "corrupt", {"--compress-all", "--corrupt", std::to_string(dataStart + 2)});
    // Half of the compressed stream is cut away while the index before it stays whole.
    auto cut =
        makePack({{"z.txt", content}}, "cut", {"--compress-all", "--truncate", std::to_string(dataStart + stored / 2)});
    for (PackFile* pack : {corrupt.get(), cut.get()}) {
        // The index is intact, so the pack itself opens; the damage is noticed only when the entry
        // is opened.
        ASSERT_TRUE(pack->isOpen());
        EXPECT_LT(pack->open("z.txt"), 0);
    }

    // Failed opens gave their numbers back: all 128 can still be taken.
    std::vector<std::int32_t> open;
    for (int i = 0; i < PackFile::kDescriptorCount; ++i) open.push_back(good->open("z.txt"));
    // Checking the last one is enough: if a failed open had kept a number, the set would have run
    // out before the final call.
    EXPECT_GE(open.back(), 0);
    for (std::int32_t descriptor : open) good->close(descriptor);
}

// Names the two runs by mode, so a failure shows whether it came from the file or from memory.
INSTANTIATE_TEST_SUITE_P(FileAndMemory, PackFileTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Memory" : "File"; });

TEST(PackFile, Open129thFails)
{
    dravel::test::ensurePackTableMixed();
    TempDir dir;
    // One pack reads from disk and the other from memory, showing that both kinds draw on the same
    // set of numbers.
    PackFile first(dravel::test::makePack(dir, "a", {{"x", "1"}}, "a.pack"), false);
    PackFile second(dravel::test::makePack(dir, "b", {{"y", "2"}}, "b.pack"), true);
    std::vector<std::int32_t> descriptors;
    for (int i = 0; i < PackFile::kDescriptorCount; ++i)
        descriptors.push_back(i % 2 == 0 ? first.open("x") : second.open("y"));
    // The lowest free number is handed out first, so the calls must yield 0, 1, 2 and so on. This
    // needs the tests before it in the same process to have closed all their descriptors.
    for (int i = 0; i < PackFile::kDescriptorCount; ++i) ASSERT_EQ(descriptors[std::size_t(i)], i);
    EXPECT_EQ(first.open("x"), PackFile::kErrorNotFound);
    EXPECT_EQ(second.open("y"), PackFile::kErrorNotFound);

    // Odd numbers went to the second pack, so it is the one that must close 77. The first pack
    // then gets it, which shows that a freed number is not tied to its former owner.
    second.close(77);
    EXPECT_EQ(first.open("x"), 77) << "the freed number is taken again";
    EXPECT_EQ(second.open("y"), PackFile::kErrorNotFound);
    // Each number is offered to both packs, because close ignores numbers that belong to another
    // pack. Leaving any open would use up numbers that later tests need.
    for (int i = 0; i < PackFile::kDescriptorCount; ++i) {
        first.close(i);
        second.close(i);
    }
}

// A stored entry that runs past the end of its pack: the bytes the file
// holds still read, a read that needs more fails and leaves the position,
// from the file as from memory.
TEST(PackFile, ShortPlainReadFails)
{
    dravel::test::ensurePackTableMixed();
    TempDir dir;
    const std::map<std::string, std::string> files = {{"p.txt", std::string(3000, 'p')}};
    const std::string& content = files.begin()->second;
    // The uncut pack is built only to learn where its index ends. Cutting at that offset plus the
    // held bytes leaves the index complete and just the data short.
    const std::int64_t dataStart = PackFile(dravel::test::makePack(dir, "src", files, "whole.pack"), false).indexEnd();
    for (const std::int32_t held : {100, 0}) {
        const std::string path = dravel::test::makePack(dir, "src", files, "cut" + std::to_string(held) + ".pack",
                                                        {"--truncate", std::to_string(dataStart + held)});
        for (const bool inMemory : {false, true}) {
            const std::string what = std::to_string(held) + " bytes held, " + (inMemory ? "memory" : "file");
            PackFile pack(path, inMemory);
            // Opening succeeds because a plain entry's data is not touched until it is read.
            const std::int32_t fd = pack.open("p.txt");
            ASSERT_GE(fd, 0) << what;
            std::vector<char> buffer(content.size());
            if (held > 0) {
                // Uses up exactly the bytes that are present, so the next read starts where the
                // data breaks off.
                ASSERT_EQ(pack.read(fd, buffer.data(), std::size_t(held)), held) << what;
                EXPECT_EQ(std::string(buffer.data(), std::size_t(held)), content.substr(0, std::size_t(held)));
            }
            // The index promises 3000 bytes but none are left in the pack, so the read must fail
            // and not return 0 as at a proper end. The two modes report different errors.
            EXPECT_EQ(pack.read(fd, buffer.data(), buffer.size()),
                      inMemory ? PackFile::kErrorPastImageEnd : PackFile::kErrorEntryUnreadable)
                << what;
            // A seek by 0 from the current position changes nothing and simply reports it.
            EXPECT_EQ(pack.seek(fd, 0, 1), held) << what << ": a failed read does not move the position";
            pack.close(fd);
        }
    }
}

// Sizes a damaged index states are checked before anything is allocated
// or inflated: neither mode may allocate what the entry claims.
TEST(PackFile, StatedSizesAreCheckedBeforeAllocating)
{
    dravel::test::ensurePackTableMixed();
    TempDir dir;
    // 6 MiB of zeros deflate to a few KiB but would inflate to 6 MiB.
    std::filesystem::create_directories(dir.file("zeros"));
    {
        std::ofstream out(dir.file("zeros/z.bin"), std::ios::binary);
        const std::vector<char> chunk(1 << 20, '\0');
        for (int i = 0; i < 6; ++i) out.write(chunk.data(), std::streamsize(chunk.size()));
    }
    // Stated sizes are wrong in two ways, with the error expected from each mode. A stored size
    // too large for the pack is reported differently from memory, while an unpacked size one byte
    // above the cap gives the same error in both.
    const struct {
        const char* what;
        std::vector<std::string> options;
        std::int32_t fromFile;
        std::int32_t fromMemory;
    } cases[] = {
        {"stored size of 256 MiB",
         {"--stored-size", "268435456"},
         PackFile::kErrorEntryUnreadable,
         PackFile::kErrorPastImageEnd},
        {"unpacked size above the cap",
         {"--unpacked-size", std::to_string(dravel::fw::Zlib::kMaxDecompressedSize + 1)},
         PackFile::kErrorEntryUnreadable,
         PackFile::kErrorEntryUnreadable},
    };
    for (const auto& c : cases) {
        // The entry must be compressed, since only then is there an unpacked size to check.
        std::vector<std::string> arguments{"--compress-all"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const std::string path = dir.file(std::string(c.what) + ".pack");
        arguments.push_back(dir.file("zeros"));
        arguments.push_back(path);
        ASSERT_EQ(dravel::test::runMkpack(arguments), 0) << c.what;
        for (const bool inMemory : {false, true}) {
            PackFile pack(path, inMemory);
            // The false size belongs to one entry and does not stop the pack from opening, so the
            // check must come when the entry is opened.
            ASSERT_TRUE(pack.isOpen()) << c.what;
            std::int32_t result = 0;
            // The limit of 4 MiB lies below the 6 MiB the stream really unpacks to, so inflating
            // first and checking afterwards would fail, as would setting aside the claimed 256
            // MiB.
            EXPECT_LT(peakGrowth([&] { result = pack.open("z.bin"); }), 4u << 20)
                << c.what << (inMemory ? " (memory)" : " (file)");
            EXPECT_EQ(result, inMemory ? c.fromMemory : c.fromFile) << c.what;
        }
    }
}

// Reads of one pack from several threads share its file position under
// the pack's lock; each must still see its own entry's bytes.
TEST(PackFile, ConcurrentReadsFromTheFileStayApart)
{
    dravel::test::ensurePackTableMixed();
    TempDir dir;
    std::map<std::string, std::string> files;
    // Eight entries, each filled with its own letter, so a single byte taken from another entry
    // shows up as a mismatch.
    for (char c = 'a'; c < 'i'; ++c) files[std::string(1, c)] = std::string(40000, c);
    // Entry "e" is compressed and the others are plain, so both ways of reading run side by side.
    PackFile pack(dravel::test::makePack(dir, "src", files, "threads.pack", {"--compress", "e"}), false);
    std::vector<std::thread> threads;
    // One counter per thread, so no lock is needed; the vector must not be resized while the
    // threads run.
    std::vector<int> mismatches(files.size(), 0);
    int t = 0;
    for (const auto& [name, content] : files) {
        // The name is copied and the content is a reference into the map, which must stay
        // unchanged until the joins. The slot is taken here on the starting thread, so t is not
        // shared.
        threads.emplace_back([&, name = name, &content = content, slot = t++] {
            for (int round = 0; round < 20; ++round) {
                const std::int32_t fd = pack.open(name);
                std::vector<char> buffer(content.size());
                std::size_t done = 0;
                // 997 does not divide 40000, so an entry takes 40 full reads and a last one of 120
                // bytes, giving the threads many chances to move the shared file position in
                // between. A result of 0 or an error ends the loop.
                for (std::int32_t got; (got = pack.read(fd, buffer.data() + done, 997)) > 0;) done += std::size_t(got);
                if (done != content.size() || std::string(buffer.begin(), buffer.end()) != content) ++mismatches[slot];
                pack.close(fd);
            }
        });
    }
    // Joining comes before the counters are read, and before the pack and the map that the threads
    // refer to go out of scope.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(files.size(), 0));
}
