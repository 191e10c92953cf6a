// Which registered pack answers for a path, slot handling, the standard
// queries, descriptor operations, and removal while other threads read.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CapturingSink.h"
#include "PackTestSupport.h"
#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/PackRegistry.h"

namespace FileUtil = dravel::fw::util::FileUtil;
namespace PackQueries = dravel::fw::util::PackQueries;
using dravel::fw::util::PackFile;
using dravel::fw::util::PackQuery;
using dravel::test::CapturingSink;
using dravel::test::TempDir;

namespace {

// Every test registers its own packs below its own temp folder (a shared
// path) and removes them again, so the process-wide registry starts empty.
class PackRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        dravel::test::ensurePackTableMixed();
        root_ = dir_.file("game");
        // Nothing here takes a shared path back, so those of earlier tests stay behind. The newest
        // one is the one used, which is why adding this test's own root each time is enough.
        dravel::fw::util::addFileUtilPackSharedPath(root_);
    }
    void TearDown() override
    {
        // One removal per recorded path, so a path added several times is listed several times.
        // Paths a test has already removed come round again, which relies on removal of an
        // unregistered path changing nothing.
        for (const auto& path : added_) FileUtil::removePackFileEntry(path);
    }

    // The source folder carries the pack's name, because the tool packs a whole folder: two packs
    // of one test would otherwise pick up each other's entries.
    std::string pack(const std::string& name, const std::map<std::string, std::string>& files)
    {
        return dravel::test::makePack(dir_, "src-" + name, files, name + ".pack");
    }
    // The path is recorded even when the pack cannot be opened, since a missing or broken file
    // takes a slot too and has to be removed again.
    void add(const std::string& path, const char* mountName = nullptr, bool readWhole = false)
    {
        FileUtil::addPackFile(path, mountName, readWhole);
        added_.push_back(path);
    }
    // The entry's content through the registry's open query and descriptor reads.
    std::string read(const std::string& path)
    {
        const std::int32_t fd = FileUtil::findInPacks(path, PackQueries::open);
        // A negative result is an error code. The brackets keep it apart from content and let a
        // failed expectation print the code.
        if (fd < 0) return "<" + std::to_string(fd) + ">";
        // One read of at most 256 bytes, so entries checked through this helper have to be shorter
        // than that.
        std::string content(256, '\0');
        const std::int32_t got = FileUtil::readPackDescriptor(fd, content.data(), content.size());
        FileUtil::closePackDescriptor(fd);
        // A failed read is clamped to length 0 and looks like an empty entry. Tests that care
        // about the read's error code call the read themselves.
        content.resize(std::size_t(std::max(got, 0)));
        return content;
    }

    TempDir dir_;
    std::string root_;
    std::vector<std::string> added_;
};

} // namespace

TEST_F(PackRegistry, WithoutPacksNothingIsAsked)
{
    int asked = 0;
    // The query counts its calls and would return a positive number, so a call shows both in the
    // result and in the counter.
    const PackQuery counting = [&](PackFile&, std::string_view) { return ++asked; };
    EXPECT_EQ(FileUtil::findInPacks(root_ + "/a.txt", counting), PackFile::kErrorNotFound);
    EXPECT_EQ(FileUtil::findInPacks(root_ + "/a.txt", nullptr), PackFile::kErrorNotFound);
    EXPECT_EQ(asked, 0);
    char buffer[4];
    // No pack has handed out a descriptor, so any number is unknown, and the code differs from the
    // "not found" of a path lookup.
    EXPECT_EQ(FileUtil::readPackDescriptor(3, buffer, 4), FileUtil::kErrorUnknownPackDescriptor);
}

TEST_F(PackRegistry, LowerSlotAnswersAndRemovalClosesTheGap)
{
    const std::string first = pack("first", {{"same.txt", "from first"}});
    const std::string second = pack("second", {{"same.txt", "from second"}, {"only2.txt", "2"}});
    add(first);
    add(second, nullptr, true);
    EXPECT_EQ(read(root_ + "/same.txt"), "from first");
    EXPECT_EQ(read(root_ + "/only2.txt"), "2");

    FileUtil::removePackFileEntry(dir_.file("nothing.pack"));
    EXPECT_EQ(read(root_ + "/same.txt"), "from first");
    // The second pack moves down into the freed slot. If the gap stayed open, the first pack could
    // take its old place when it is added again and would win once more.
    FileUtil::removePackFileEntry(first);
    EXPECT_EQ(read(root_ + "/same.txt"), "from second");
    add(first); // now behind the moved pack
    EXPECT_EQ(read(root_ + "/same.txt"), "from second");
}

TEST_F(PackRegistry, MountNamesComeFirstThenSharedPaths)
{
    // The shared pack is added first and so has the lower slot. That the mounted one still answers
    // below shows that a matching mount name outranks slot order.
    add(pack("shared", {{"x/a.txt", "shared a"}, {"x/b.txt", "shared b"}}));
    add(pack("mounted", {{"a.txt", "mounted a"}}), (root_ + "/x").c_str());
    std::string inner;
    EXPECT_GE(FileUtil::findInPacks(root_ + "/x/a.txt", PackQueries::exists, &inner), 0);
    EXPECT_EQ(inner, "a.txt") << "the mounted pack answered with the rest of the path";
    EXPECT_EQ(read(root_ + "/x/a.txt"), "mounted a");
    EXPECT_EQ(read(root_ + "/x/b.txt"), "shared b") << "a mounted pack without the entry falls through";
    // Repeated slashes count as one and backslashes as separators, so both spellings reach the
    // entry "x/b.txt".
    EXPECT_EQ(read(root_ + "//x///b.txt"), "shared b");
    EXPECT_EQ(read(root_ + "\\x\\b.txt"), "shared b");
    EXPECT_EQ(FileUtil::findInPacks(dir_.file("elsewhere/a.txt"), PackQueries::exists), PackFile::kErrorNotFound);
}

TEST_F(PackRegistry, RootsCoverOnlyWholeFolders)
{
    add(pack("data", {{"a.txt", "data a"}}), dir_.file("data").c_str());
    // The entry name is the trap: cutting the bare text "game" off "game2/a.txt" would leave
    // "2/a.txt", which this pack does hold. The root has to end at a separator to match.
    add(pack("plain", {{"2/a.txt", "plain 2/a"}}));
    // Below the shared root "game", "game2" is a sibling, not a subfolder.
    EXPECT_EQ(FileUtil::findInPacks(root_ + "2/a.txt", nullptr), PackFile::kErrorNotFound);
    EXPECT_EQ(read(dir_.file("data2/a.txt")), "<" + std::to_string(PackFile::kErrorNotFound) + ">");
    EXPECT_EQ(read(dir_.file("data/a.txt")), "data a");
}

TEST_F(PackRegistry, NewestSharedPathDecidesAlone)
{
    const std::string inner = root_ + "/inner";
    dravel::fw::util::addFileUtilPackSharedPath(inner);
    // Both shared paths are prefixes of the path asked for. The older one would leave
    // "inner/a.txt", the newer one "a.txt", and the pack holds both, so the content tells which
    // root was cut off.
    add(pack("p", {{"inner/a.txt", "via game"}, {"a.txt", "via inner"}}));
    std::string innerPath;
    // Without a query the lookup reports 0 and the path inside the pack, and opens nothing.
    EXPECT_EQ(FileUtil::findInPacks(inner + "/a.txt", nullptr, &innerPath), 0);
    EXPECT_EQ(innerPath, "a.txt");
    EXPECT_EQ(read(inner + "/a.txt"), "via inner");
    EXPECT_EQ(FileUtil::findInPacks(inner + "/missing.txt", PackQueries::exists), PackFile::kErrorNotFound)
        << "the older shared path is not tried";
}

TEST_F(PackRegistry, StandardQueries)
{
    const std::string path = pack("q", {{"d/a.txt", "12345"}, {"d/b.txt", "1"}, {"d/e/c.txt", "c"}});
    add(path);
    add(dir_.file("missing.pack")); // registered, never answers
    EXPECT_EQ(FileUtil::findInPacks(root_ + "/d/a.txt", PackQueries::size), 5);
    EXPECT_EQ(FileUtil::findInPacks(root_ + "/d/z.txt", PackQueries::size), PackFile::kErrorNotFound);
    EXPECT_EQ(FileUtil::findInPacks(root_ + "/d/b.txt", PackQueries::exists), 0);
    std::int64_t time = 0;
    EXPECT_EQ(FileUtil::findInPacks(root_ + "/d/b.txt", PackQueries::modifiedTime(time)), 0);
    // An entry's time is that of its pack, so a second PackFile on the same path has to report the
    // same value.
    EXPECT_EQ(time, PackFile(path, false).modifiedTime());
    EXPECT_GT(time, 0);
    std::set<std::string> names;
    // The listing reports "not found" although it filled the set. That result makes the search go
    // on, so the names of several packs can gather in one set.
    EXPECT_EQ(FileUtil::findInPacks(root_ + "/d", PackQueries::listDirectory(names)), PackFile::kErrorNotFound);
    // The subfolder "e" and the file below it are left out; the listing names the folder's direct
    // files and the two dot entries.
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "a.txt", "b.txt"}));
}

// An open through the file API that no pack answers tells why: the first
// failure other than "not found" among the packs asked, while a later pack
// that holds the entry still opens it. A failed read tells why as well.
TEST_F(PackRegistry, FileApiReportsWhyAPackFailed)
{
    const std::map<std::string, std::string> files = {{"a.txt", "alpha"}, {"z.txt", std::string(3000, 'z')}};
    std::filesystem::create_directories(dir_.file("folder.pack"));
    const struct {
        const char* what;
        std::string path;
        std::int32_t expected;
    } cases[] = {
        {"missing pack file", dir_.file("missing.pack"), PackFile::kErrorNotFound},
        {"a folder", dir_.file("folder.pack"), dravel::fw::util::ErrorCode::fromErrno(EISDIR)},
        {"bad header", dravel::test::makePack(dir_, "src", files, "magic.pack", {"--bad-magic"}),
         PackFile::kErrorEntryUnreadable},
        {"truncated index", dravel::test::makePack(dir_, "src", files, "index.pack", {"--truncate", "100"}),
         PackFile::kErrorEntryUnreadable},
        {"entry that does not inflate",
         dravel::test::makePack(dir_, "src", files, "inflate.pack", {"--compress-all", "--unpacked-size", "7"}),
         PackFile::kErrorEntryUnreadable},
    };
    namespace FileControl = dravel::fw::util::FileControl;
    // The test creates no folder at root_ on disk, so an open that succeeds got its content from a
    // pack.
    const auto openFile = [&](const std::string& name) {
        return FileUtil::open(root_ + "/" + name, FileControl::kRead, FileUtil::kReadMode);
    };
    for (const auto& c : cases) {
        add(c.path);
        EXPECT_EQ(openFile("a.txt"), c.expected) << c.what;
        // The pack has to go before the next case, or its failure would come first and hide the
        // code expected there.
        FileUtil::removePackFileEntry(c.path);
    }

    // The failing pack goes in first, so the search meets its error before it reaches the good
    // pack.
    add(dir_.file("folder.pack"));
    add(pack("good", {{"b.txt", "bravo"}}));
    const std::int32_t descriptor = openFile("b.txt");
    EXPECT_GE(descriptor, 0) << "the search goes on past a pack that failed";
    FileUtil::close(descriptor);

    // A read of an entry the file cuts short fails with the holder's code.
    add(dravel::test::makePack(dir_, "src", files, "short.pack", {"--truncate", "150"}));
    // At 150 bytes the index is still whole, while the cut at 100 above broke it. The open
    // therefore succeeds, and the missing content shows at the read.
    const std::int32_t cut = openFile("z.txt");
    ASSERT_GE(cut, 0);
    char buffer[64];
    EXPECT_EQ(FileUtil::read(cut, buffer, sizeof buffer), PackFile::kErrorEntryUnreadable);
    FileUtil::close(cut);
}

TEST_F(PackRegistry, DescriptorOperationsFindTheOwningPack)
{
    add(pack("one", {{"one.txt", "first file"}}));
    add(pack("two", {{"two.txt", "second file"}}), nullptr, true);
    // A descriptor is all the later calls get, so its number alone has to lead back to the right
    // pack.
    const std::int32_t a = FileUtil::findInPacks(root_ + "/one.txt", PackQueries::open);
    const std::int32_t b = FileUtil::findInPacks(root_ + "/two.txt", PackQueries::open);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    char buffer[16];
    // Offset 6 in the 10 bytes of "first file" is the start of "file", so the next read asks for
    // 16 bytes and gets the remaining 4.
    EXPECT_EQ(FileUtil::seekPackDescriptor(a, 6, 0), 6);
    ASSERT_EQ(FileUtil::readPackDescriptor(a, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "file");
    // Origin 2 counts from the end, so offset 0 gives the entry's length: "second file" has 11
    // bytes.
    EXPECT_EQ(FileUtil::seekPackDescriptor(b, 0, 2), 11);
    FileUtil::closePackDescriptor(a);
    FileUtil::closePackDescriptor(b);
    EXPECT_EQ(FileUtil::readPackDescriptor(a, buffer, sizeof buffer), FileUtil::kErrorUnknownPackDescriptor);
    EXPECT_EQ(FileUtil::seekPackDescriptor(b, 0, 0), FileUtil::kErrorUnknownPackDescriptor);
}

TEST_F(PackRegistry, ThirtyThirdPackIsRefused)
{
    const std::string path = pack("many", {{"m.txt", "m"}});
    // The same path may be registered repeatedly, so one small pack is enough to fill all slots.
    for (int i = 0; i < dravel::fw::util::kPackSlotCount; ++i) add(path);
    const std::string extra = pack("extra", {{"extra.txt", "x"}});
    CapturingSink sink;
    // Called directly and not through add(), because a refused pack must not be listed for
    // removal.
    FileUtil::addPackFile(extra, nullptr, false);
    EXPECT_TRUE(sink.contains("src/fw/util/FileUtil(235): false <dravel assertion failed>"));
    EXPECT_EQ(FileUtil::findInPacks(root_ + "/extra.txt", PackQueries::exists), PackFile::kErrorNotFound);
    EXPECT_EQ(read(root_ + "/m.txt"), "m");
    FileUtil::removePackFileEntry(path);
    FileUtil::addPackFile(extra, nullptr, false); // the freed last slot takes it
    added_.push_back(extra);
    EXPECT_EQ(read(root_ + "/extra.txt"), "x");
}

// Readers keep asking packs while the main thread removes and adds them; a
// removed pack must stay alive until the last lookup lets go of it. (The
// queries here hold no descriptor across a removal.)
TEST_F(PackRegistry, RemovalWhileLookingUpIsSafe)
{
    std::map<std::string, std::string> files;
    // File i holds i + 1 bytes, so "file99" has 100, the size the readers compare with.
    for (int i = 0; i < 200; ++i) files["d/file" + std::to_string(i)] = std::string(std::size_t(i + 1), 'b');
    const std::string path = pack("busy", files);
    add(path);
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::atomic<int> answers{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                std::set<std::string> names;
                FileUtil::findInPacks(root_ + "/d", PackQueries::listDirectory(names));
                // An empty set means the pack was out at that moment, which is fine. Otherwise all
                // 200 files and the two dot entries must be there; a partial list would mean a
                // pack vanished during the lookup.
                if (!names.empty() && names.size() != files.size() + 2) ++wrong;
                const std::int32_t size = FileUtil::findInPacks(root_ + "/d/file99", PackQueries::size);
                if (size >= 0 && size != 100) ++wrong;
                // Counted so that the test cannot pass on readers that found the pack absent
                // throughout.
                if (size >= 0) ++answers;
            }
        });
    }
    for (int round = 0; round < 100; ++round) {
        FileUtil::removePackFileEntry(path);
        // The whole-file mode alternates, so both ways of holding a pack are removed under the
        // readers. The path is already recorded, and the last round leaves it registered for
        // TearDown.
        FileUtil::addPackFile(path, nullptr, round % 2 == 0);
    }
    stop = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(answers.load(), 0);
}
