// FileUtil over local storage and a mounted pack together: the search order,
// the ignore rule, listings, and the server-client library's file hooks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "TempDir.h"
#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/purchase/FileUtilHooks.h"
#include "dravel/fw/util/MD5.h"
#include "dravel/fw/util/PackRegistry.h"
#include "pack/PackTestSupport.h"
#include "purchase/FileHooks.h"
#include "purchase/FileLayer.h"
#include "purchase/MemoryPool.h"

namespace {

namespace FileUtil = dravel::fw::util::FileUtil;
namespace FileControl = dravel::fw::util::FileControl;
namespace EnginePaths = dravel::fw::util::EnginePaths;
using dravel::test::TempDir;

// Reads to the end through a 5-byte buffer, so longer files need several calls and the read
// position must advance correctly. An error also ends the loop, so a bad descriptor gives an empty
// text.
std::string readDescriptor(std::int32_t descriptor)
{
    std::string text;
    char buffer[5];
    for (std::int32_t got; (got = FileUtil::read(descriptor, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    return text;
}

// Keeps the names in the order they arrive, because the tests check that the listing is already
// sorted.
std::vector<std::string> listing(const std::string& directory)
{
    std::vector<std::string> names;
    FileUtil::enumDirectory(directory, [&](const std::string& name) {
        names.push_back(name);
        return true;
    });
    return names;
}

// A data root whose "data" folder has loose files and is also the shared
// path of one pack, mounted for the lifetime of the object:
//   loose:  data/a/b.txt ("loose b"), data/a/loose.txt, data/tolvan/t.txt
//   packed: a/b.txt ("packed b"), a/only.txt, cfg/inherit.config, tolvan/t.txt
struct MountedData {
    MountedData()
    {
        dravel::test::ensurePackTableMixed();
        // The loose files written below and the pack's shared path both use this folder, so one
        // path can name a loose file, a packed one or both.
        dataPath = dir.file("game/data");
        dir.write("game/data/a/b.txt", "loose b");
        dir.write("game/data/a/loose.txt", "loose only");
        dir.write("game/data/tolvan/t.txt", "loose t");
        pack = dravel::test::makePack(dir, "src",
                                      {{"a/b.txt", "packed b"},
                                       {"a/only.txt", "only in the pack"},
                                       {"cfg/inherit.config", dravel::test::readFixture("config/inherit.config")},
                                       {"tolvan/t.txt", "packed t"}},
                                      "t.pack");
        dravel::fw::util::addFileUtilPackSharedPath(dataPath);
        FileUtil::addPackFile(pack, nullptr, false);
        // Cuts "/data" off the end, so the engine's directory is the "game" folder and its data
        // path is the folder used here.
        EnginePaths::setDataDirectory(dataPath.substr(0, dataPath.rfind("/data")));
    }
    ~MountedData()
    {
        // Runs even when the test added no such rule. Pack entries, ignore rules and the data
        // directory outlive this object, so what is left here would reach the next test.
        FileUtil::removeIgnoreLocalStoragePath(dataPath + "/tolvan");
        FileUtil::removePackFileEntry(pack);
        EnginePaths::clearDataDirectory();
    }
    // A copy would remove the same registrations a second time when destroyed.
    MountedData(const MountedData&) = delete;
    MountedData& operator=(const MountedData&) = delete;

    std::string path(std::string_view inner) const { return dataPath + "/" + std::string(inner); }

    TempDir dir;
    std::string dataPath;
    std::string pack;
};

// The data is mounted before each test body and unmounted after it, so tests cannot see each
// other's packs.
class FileUtilPacks : public ::testing::Test {
protected:
    std::string path(std::string_view inner) const { return data_.path(inner); }

    MountedData data_;
};

TEST_F(FileUtilPacks, LocalStorageFirstThenThePack)
{
    std::int32_t descriptor = FileUtil::open(path("a/b.txt"), FileControl::kRead, FileUtil::kReadMode);
    EXPECT_EQ(readDescriptor(descriptor), "loose b");
    FileUtil::close(descriptor);

    descriptor = FileUtil::open(path("a/only.txt"), FileControl::kRead, FileUtil::kReadMode);
    ASSERT_GE(descriptor, 0);
    // A descriptor for a packed file carries this bit, which tells it apart from a plain system
    // descriptor.
    EXPECT_NE(descriptor & FileUtil::kDescriptorBit, 0);
    // Whence 2 counts from the end, so this returns the size, 16. The next call goes to offset 5,
    // just after "only ".
    EXPECT_EQ(FileUtil::lseek(descriptor, 0, 2), 16);
    EXPECT_EQ(FileUtil::lseek(descriptor, 5, 0), 5);
    EXPECT_EQ(readDescriptor(descriptor), "in the pack");
    FileUtil::commit(descriptor); // nothing to flush
    FileUtil::close(descriptor);
    // The closed descriptor is refused even though no bytes are requested.
    EXPECT_EQ(FileUtil::read(descriptor, nullptr, 0), FileUtil::kErrorBadDescriptor);

    EXPECT_TRUE(FileUtil::exists(path("a/only.txt")));
    EXPECT_FALSE(FileUtil::exists(path("a/none.txt")));
    EXPECT_EQ(FileUtil::getFileSize(path("a/only.txt")), 16);
    EXPECT_EQ(FileUtil::getFileSize(path("a/none.txt")), FileUtil::kErrorNotFound);
    // A packed file has no time of its own here; it reports that of the pack file.
    EXPECT_EQ(FileUtil::getModifiedTime(path("a/only.txt")), FileControl::getModifiedTime(data_.pack));

    const auto buffer = FileUtil::readFile(path("a/only.txt"), 1);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->data), buffer->size), "only in the pack");

    // Nothing has made the "out" folder, so the copy must create it as well as read its source
    // from the pack.
    ASSERT_EQ(FileUtil::copyFile(path("a/only.txt"), data_.dir.file("out/copy.txt"), 0700, false), 0);
    EXPECT_EQ(data_.dir.read("out/copy.txt"), "only in the pack");

    std::uint8_t digest[16];
    // The digest must cover the unpacked content, so it is compared with one computed from the
    // same 16 characters.
    ASSERT_EQ(FileUtil::calcFilesMd5(path("a/only.txt"), digest), 0);
    const auto expected = dravel::fw::MD5::digest("only in the pack", 16);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), digest));
}

TEST_F(FileUtilPacks, PackedFilesAreReadOnly)
{
    struct Case {
        const char* inner;
        std::uint32_t flags;
    };
    // With create, a loose folder would take a new local file, so that case
    // uses a folder only the pack has.
    const Case cases[] = {
        {"a/only.txt", FileControl::kRead | FileControl::kWrite},
        {"a/only.txt", FileControl::kRead | FileControl::kReadWrite | FileControl::kAppend},
        {"cfg/inherit.config", FileControl::kRead | FileControl::kWrite | FileControl::kCreate},
    };
    for (const Case& c : cases) {
        const std::int32_t result = FileUtil::open(path(c.inner), c.flags, 0600);
        // A file found only in the pack gives its own error for writing, distinct from not found.
        EXPECT_EQ(result, FileUtil::kErrorPackOnly) << c.inner << " " << c.flags;
        FileUtil::close(result);
    }
    // The refused opens must not leave an empty loose file behind, which would hide the packed one
    // from then on.
    EXPECT_FALSE(std::filesystem::exists(path("a/only.txt")));

    const std::int32_t descriptor = FileUtil::open(path("a/only.txt"), FileControl::kRead, FileUtil::kReadMode);
    // A descriptor opened for reading from a pack cannot be written through either.
    EXPECT_EQ(FileUtil::write(descriptor, "x", 1), FileUtil::kErrorBadDescriptor);
    FileUtil::close(descriptor);
}

TEST_F(FileUtilPacks, ListingsAreTheSortedUnion)
{
    // b.txt exists both loose and packed but is listed once, and the dot entries also appear for a
    // folder that only the pack has.
    EXPECT_EQ(listing(path("a")), (std::vector<std::string>{".", "..", "b.txt", "loose.txt", "only.txt"}));
    EXPECT_EQ(listing(path("cfg")), (std::vector<std::string>{".", "..", "inherit.config"}));
    EXPECT_EQ(FileUtil::enumDirectory(path("nowhere"), [](const std::string&) { return true; }),
              FileUtil::kErrorNoEntries);
}

// Follows one ignore rule through its life: refused folders, adding it, its effect on lookups,
// losing the pack, and removal. The order matters, since each step relies on the state left by the
// one before.
TEST(FileUtil, IgnoreLocalStorage)
{
    MountedData data;
    const std::string parent = data.dir.file("game");
    struct Refused {
        std::string directory;
        const char* why;
    };
    // Ignoring the data path or a folder above it would hide all loose data, so those are refused,
    // as are the system and engine folders and anything that amounts to a root.
    const Refused refused[] = {
        {"", "empty"},
        {"/", "root"},
        {"c:/", "drive root"},
        {data.dataPath, "the data path"},
        {data.dataPath + "/", "the data path with '/'"},
        {data.dataPath + "/system", "system folder"},
        {data.dataPath + "/system/sub/", "below the system folder"},
        {data.dataPath + "/.dravel", "engine folder"},
        {parent, "parent of the data path"},
        {data.dir.path().string(), "ancestor of the data path"},
    };
    for (const Refused& r : refused) {
        EXPECT_FALSE(FileUtil::addIgnoreLocalStoragePath(r.directory)) << r.why;
    }

    const std::string tolvan = data.dataPath + "/tolvan";
    EXPECT_FALSE(FileUtil::isIgnoredLocalStoragePath(tolvan + "/t.txt"));
    ASSERT_TRUE(FileUtil::addIgnoreLocalStoragePath(tolvan));
    // Adding the same folder again succeeds, and extra slashes at the end do not make it a
    // different one.
    EXPECT_TRUE(FileUtil::addIgnoreLocalStoragePath(tolvan + "//")); // already there
    EXPECT_TRUE(FileUtil::isIgnoredLocalStoragePath(tolvan + "/t.txt"));
    // The rule covers only the named folder, so its neighbour "a" is unaffected.
    EXPECT_FALSE(FileUtil::isIgnoredLocalStoragePath(data.path("a/b.txt")));

    // The loose file is invisible; the packed one with the same path answers.
    std::int32_t descriptor = FileUtil::open(tolvan + "/t.txt", FileControl::kRead, FileUtil::kReadMode);
    EXPECT_EQ(readDescriptor(descriptor), "packed t");
    FileUtil::close(descriptor);
    EXPECT_TRUE(FileUtil::exists(tolvan + "/t.txt"));
    // "packed t" has 8 characters and "loose t" has 7, so the size shows which file answered.
    EXPECT_EQ(FileUtil::getFileSize(tolvan + "/t.txt"), 8);
    // No local lookup even for a write.
    EXPECT_EQ(
        FileUtil::open(tolvan + "/new.txt", FileControl::kRead | FileControl::kWrite | FileControl::kCreate, 0600),
        FileUtil::kErrorPackOnly);
    EXPECT_FALSE(std::filesystem::exists(tolvan + "/new.txt"));
    // Listings do not follow the rule.
    EXPECT_EQ(listing(tolvan), (std::vector<std::string>{".", "..", "t.txt"}));

    // Without the pack, the loose file is not found at all.
    FileUtil::removePackFileEntry(data.pack);
    // The loose t.txt is still on disk, but the rule hides it and no pack is left to answer in its
    // place.
    EXPECT_FALSE(FileUtil::exists(tolvan + "/t.txt"));
    EXPECT_EQ(FileUtil::open(tolvan + "/t.txt", FileControl::kRead, FileUtil::kReadMode), FileUtil::kErrorNotFound);
    EXPECT_EQ(FileUtil::getModifiedTime(tolvan + "/t.txt"), 0);

    // Removing by the text without the trailing '/' undoes the addition.
    FileUtil::removeIgnoreLocalStoragePath(tolvan);
    // The file can only be the loose one now, since the pack is already gone.
    EXPECT_TRUE(FileUtil::exists(tolvan + "/t.txt"));

    // Nothing can be added while no engine data path is known.
    EnginePaths::clearDataDirectory();
    // The same folder was accepted earlier, so only the cleared data directory explains the
    // refusal.
    EXPECT_FALSE(FileUtil::addIgnoreLocalStoragePath(tolvan));
}

// Restores the library's hook table, which is process-wide.
class FileUtilHooks : public FileUtilPacks {
protected:
    // The base fixture has already mounted the data when the hooks go in, so library calls can
    // reach the pack at once.
    void SetUp() override { FileUtil::installServerClientFileHooks(); }
    // Assigning a default-constructed table removes the engine's hooks, so later tests get the
    // library's own behaviour.
    void TearDown() override { purchase::fileHooks() = purchase::FileHooks{}; }
};

TEST_F(FileUtilHooks, TheLibraryReadsAndWritesThroughFileUtil)
{
    // The descriptor comes from FileUtil, so a packed file opens as well.
    const int descriptor = purchase::openFile(path("a/only.txt").c_str(), purchase::kOpenBinary, 0);
    ASSERT_GE(descriptor, 0);
    // The bit shows that the call went through FileUtil; a direct system open would not find this
    // file.
    EXPECT_NE(descriptor & FileUtil::kDescriptorBit, 0);
    purchase::closeDescriptor(descriptor);

    std::size_t size = 0;
    void* block = purchase::readWholeFile(path("a/only.txt").c_str(), &size, false, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(block), size), "only in the pack");
    // The library hands the block over to its caller, who has to release it with free.
    std::free(block);

    EXPECT_TRUE(purchase::exists(path("cfg/inherit.config").c_str()));
    ASSERT_EQ(purchase::writeWholeFile(data_.dir.file("w/out.txt").c_str(), "abc", 3, 0600), -1); // no folder yet
    // Takes the path of the file and creates the folders above it, so "w" is made but "out.txt" is
    // not; the same write then succeeds.
    purchase::makeDirectories(data_.dir.file("w/out.txt").c_str(), 0700);
    ASSERT_EQ(purchase::writeWholeFile(data_.dir.file("w/out.txt").c_str(), "abc", 3, 0600), 0);
    EXPECT_EQ(data_.dir.read("w/out.txt"), "abc");

    std::vector<std::string> names;
    EXPECT_EQ(purchase::enumDirectory(path("a").c_str(),
                                      [&](const char* name) {
                                          names.emplace_back(name);
                                          return true;
                                      }),
              0);
    // The library sees the same merged and sorted list as direct callers of FileUtil.
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "b.txt", "loose.txt", "only.txt"}));
}

// The library's files get its owner-only mode without the execute bits of
// the directories whether it writes them itself or through the engine.
TEST_F(FileUtilHooks, DataFilesWrittenThroughTheEngineAreOwnerReadWrite)
{
    const std::string file = data_.dir.file("w/account.dat");
    // The same mode value goes to both the folder and the file call, yet the results differ: 0700
    // for the folder and 0600 for the file.
    ASSERT_EQ(purchase::makeDirectories(file.c_str(), purchase::permissionMode()), 0);
    ASSERT_EQ(purchase::replaceFileDurably(file.c_str(), "abc", 3, purchase::permissionMode()), 0);
    EXPECT_EQ(data_.dir.read("w/account.dat"), "abc");
    const auto mode = [](const std::string& path) { return unsigned(std::filesystem::status(path).permissions()); };
    EXPECT_EQ(mode(file), 0600u);
    EXPECT_EQ(mode(data_.dir.file("w")), 0700u);
}

TEST_F(FileUtilHooks, ConfigFileServedOnlyByThePack)
{
    // Confirms that no loose copy exists, since one would be found first and the test would prove
    // nothing about the pack.
    ASSERT_FALSE(std::filesystem::exists(path("cfg/inherit.config")));
    // The name is relative, so it has to be resolved against the data directory set by the fixture
    // before the pack can supply it.
    dravel::fw::util::ConfigFile config("cfg/inherit.config");
    ASSERT_TRUE(config.load());
    // The fallback is 0, so 1 and 3 can only come from the loaded file.
    EXPECT_EQ(config.getInt("child", "a", 0), 1);
    EXPECT_EQ(config.getInt("child", "b", 0), 3);
}

} // namespace
