/*
 * Exercises the container class directly, without the database's request queue: entries written
 * and read back, generations kept and restored, disk errors reported. The parameterized cases run
 * in both modes, on the file itself and on an image in memory that reaches the disk on commit. put
 * and get keep the order the class needs, loading the directory before an entry is looked up or
 * created. Next to the container lie ".pre", the previous generation, and ".bck", the temporary
 * file of a write. The remaining tests pin what belongs to one mode, such as damage, a full disk
 * and delayed writes.
 */
#include "dravel/fw/db/DatabaseSecureStorage.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "dravel/fw/db/DatabaseStream.h"
#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/MD5.h"
#include "CapturingSink.h"
#include "TempDir.h"

namespace {

using dravel::fw::db::DatabaseSecureStorage;
using dravel::fw::db::entryNameOf;
using dravel::test::CapturingSink;
using dravel::test::TempDir;
namespace ErrorCode = dravel::fw::util::ErrorCode;
using Bytes = std::vector<std::uint8_t>;

Bytes fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opened for reading and writing, so the rest of the file stays. The read moves the position on,
// so it is set back before the write. Flipping the same byte twice restores it.
void flipByte(const std::string& path, std::size_t offset)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekg(std::streamoff(offset));
    const char byte = char(file.get() ^ 0x01);
    file.seekp(std::streamoff(offset));
    file.put(byte);
}

// Replaces an entry of that name or creates it. -100 and -101 are this helper's own codes, for a
// directory that does not load and an entry that cannot be created; other values come from
// writeEntry.
std::int32_t put(DatabaseSecureStorage& storage, const std::string& name, const std::string& data)
{
    if (storage.loadDirectory() != 0) return -100;
    auto* entry = storage.findEntry(name);
    if (entry == nullptr) entry = storage.createEntry(name);
    if (entry == nullptr) return -101;
    return storage.writeEntry(entry, data.data(), std::int64_t(data.size()));
}

// Failures come back as bracketed text, so a failed comparison shows which stage went wrong.
std::string get(DatabaseSecureStorage& storage, const std::string& name)
{
    storage.clearVerified();
    if (storage.loadDirectory() != 0) return "<no directory>";
    const auto* entry = storage.findEntry(name);
    if (entry == nullptr) return "<missing>";
    Bytes data;
    if (storage.readEntry(*entry, data) != 0) return "<unreadable>";
    return std::string(data.begin(), data.end());
}

// The parameter is true for memory mode. path_ is initialized from dir_, so dir_ has to stay above
// it.
class SecureStorage : public ::testing::TestWithParam<bool> {
protected:
    bool memoryMode() const { return GetParam(); }
    TempDir dir_;
    std::string path_ = dir_.file("udat_t.bin");
};

TEST_P(SecureStorage, FreshContainerIsTheDigestedEmptyHead)
{
    DatabaseSecureStorage storage(memoryMode(), path_);
    EXPECT_TRUE(storage.createdNew());
    ASSERT_EQ(storage.getContainerSize(), 4120);
    Bytes head(4120);
    // Read through the storage and not from the disk, where memory mode has no file before a
    // commit.
    ASSERT_EQ(storage.readAt(0, head.data(), 4120), 4120);
    const auto digest = dravel::fw::MD5::digest(head.data() + 16, 4120 - 16);
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), head.begin()));
    EXPECT_EQ(storage.loadDirectory(), 0);
    EXPECT_EQ(storage.count(), 0);
    // Scrambled: the plain head would be zeros after the digest.
    EXPECT_TRUE(std::any_of(head.begin() + 16, head.end(), [](std::uint8_t b) { return b != 0; }));
    EXPECT_EQ(storage.verifyDigest(), 0);
}

TEST_P(SecureStorage, WritesKeepTheDataContiguousAndMoveTheChangedEntryLast)
{
    DatabaseSecureStorage storage(memoryMode(), path_);
    ASSERT_EQ(put(storage, "savesys.dat", "AAAA"), 0);
    EXPECT_EQ(storage.findEntry("savesys.dat")->offset, 4120);
    ASSERT_EQ(put(storage, "save00001.dat", "BB"), 0);
    // "AAAA" lay at 4120 and "BB" at 4124. Rewriting the first takes its four bytes out, "BB"
    // moves down to 4120 and the six new bytes go behind it at 4122, which ends the container at
    // 4128.
    ASSERT_EQ(put(storage, "savesys.dat", "CCCCCC"), 0);
    EXPECT_EQ(storage.findEntry("save00001.dat")->offset, 4120);
    EXPECT_EQ(storage.findEntry("savesys.dat")->offset, 4122);
    EXPECT_EQ(storage.getContainerSize(), 4128);
    EXPECT_EQ(get(storage, "savesys.dat"), "CCCCCC");
    EXPECT_EQ(get(storage, "save00001.dat"), "BB");

    ASSERT_EQ(storage.loadDirectory(), 0);
    ASSERT_EQ(storage.removeEntry(storage.findEntry("save00001.dat")), 0);
    ASSERT_EQ(storage.removeEntry(storage.findEntry("savesys.dat")), 0);
    // With both entries gone only the 4120-byte head is left.
    EXPECT_EQ(storage.getContainerSize(), 4120);
    EXPECT_EQ(get(storage, "savesys.dat"), "<missing>");
    EXPECT_EQ(storage.count(), 0);
}

TEST_P(SecureStorage, EverySlotFitsBesideTheSystemEntry)
{
    // File mode flushes three times per write, so it only crosses the old
    // 128-entry limit; the image takes every slot.
    const int slots = memoryMode() ? 300 : 128;
    DatabaseSecureStorage storage(memoryMode(), path_);
    ASSERT_EQ(put(storage, "savesys.dat", "sys"), 0);
    for (int slot = 0; slot < slots; ++slot)
        ASSERT_EQ(put(storage, entryNameOf(slot), std::to_string(slot)), 0) << slot;
    EXPECT_EQ(storage.count(), slots + 1);
    EXPECT_EQ(get(storage, "savesys.dat"), "sys");
    // Behind the system entry slot 126 is the 128th entry, the last within the old limit; slot 127
    // is the first beyond it, and the file mode run ends there.
    EXPECT_EQ(get(storage, entryNameOf(126)), "126");
    EXPECT_EQ(get(storage, entryNameOf(slots - 1)), std::to_string(slots - 1));
    EXPECT_EQ(storage.verifyDigest(), 0);
    ASSERT_EQ(storage.loadDirectory(), 0);
    // 300 slots and the system entry fill the directory, so entry 302 is refused with null. File
    // mode stops at 129 entries and cannot show this.
    if (slots == 300) {
        EXPECT_EQ(storage.createEntry("one_too_many"), nullptr);
    }
}

TEST_P(SecureStorage, LongNamesKeepFifteenCharacters)
{
    DatabaseSecureStorage storage(memoryMode(), path_);
    ASSERT_EQ(storage.loadDirectory(), 0);
    auto* entry = storage.createEntry("0123456789abcdefXYZ");
    ASSERT_NE(entry, nullptr);
    // The name given has 19 characters. Names like save00001.dat have 13 and are kept whole.
    EXPECT_STREQ(entry->name, "0123456789abcde");
}

// A stop or a hand that took the current file away while a whole previous
// generation stays: the next start plays on from that generation, and the
// save after it keeps it as the previous one.
TEST_P(SecureStorage, MissingCurrentRestoredFromPre)
{
    {
        DatabaseSecureStorage storage(memoryMode(), path_);
        ASSERT_EQ(put(storage, "savesys.dat", "first"), 0);
        // Memory mode needs a commit after each write to leave two generations on disk. In file
        // mode the write has already made one, and the commit must not push "first" out of .pre.
        ASSERT_EQ(storage.commit(), 0);
        ASSERT_EQ(put(storage, "savesys.dat", "second"), 0);
        ASSERT_EQ(storage.commit(), 0);
    }
    ASSERT_TRUE(std::filesystem::remove(path_));

    DatabaseSecureStorage storage(memoryMode(), path_);
    // A container restored from .pre does not count as new, though its own file was missing.
    EXPECT_FALSE(storage.createdNew());
    EXPECT_EQ(storage.checkOrRepair(), 0);
    EXPECT_EQ(get(storage, "savesys.dat"), "first");
    ASSERT_EQ(put(storage, "save00001.dat", "slot"), 0);
    ASSERT_EQ(storage.commit(), 0);
    // The .pre file is a whole container and opens under its own path. The temporary object lives
    // until the end of the statement, long enough for get.
    EXPECT_EQ(get(*std::make_unique<DatabaseSecureStorage>(false, path_ + ".pre"), "savesys.dat"), "first");
}

// Removing the container is the player's choice: no generation of it may
// come back at the next start, even when the empty one was never written.
TEST_P(SecureStorage, DeletedSavesStayDeleted)
{
    {
        DatabaseSecureStorage storage(memoryMode(), path_);
        ASSERT_EQ(put(storage, "savesys.dat", "first"), 0);
        ASSERT_EQ(storage.commit(), 0);
        ASSERT_EQ(put(storage, "savesys.dat", "second"), 0);
        ASSERT_EQ(storage.commit(), 0);
        ASSERT_TRUE(std::filesystem::exists(path_ + ".pre"));
        storage.removeContainer();
        // Memory mode needs this commit to carry the removal to the disk.
        ASSERT_EQ(storage.commit(), 0);
    }
    for (const char* generation : {"", ".pre", ".bck"}) {
        EXPECT_FALSE(std::filesystem::exists(path_ + generation)) << generation;
    }
    DatabaseSecureStorage storage(memoryMode(), path_);
    // With no generation left there is nothing to restore, so this start counts as new.
    EXPECT_TRUE(storage.createdNew());
    EXPECT_EQ(storage.checkOrRepair(), 0);
    EXPECT_EQ(get(storage, "savesys.dat"), "<missing>");
}

INSTANTIATE_TEST_SUITE_P(Modes, SecureStorage, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "MemoryFile" : "File"; });

TEST(SecureStorageFile, DamageIsDetectedAndRepairedFromThePreviousGeneration)
{
    TempDir dir;
    const std::string path = dir.file("udat_t.bin");
    {
        DatabaseSecureStorage storage(false, path);
        ASSERT_EQ(put(storage, "savesys.dat", "first"), 0);
        // In file mode each write makes its own generation without a commit, so "first" is already
        // in .pre.
        ASSERT_EQ(put(storage, "savesys.dat", "second"), 0);
    }
    EXPECT_EQ(get(*std::make_unique<DatabaseSecureStorage>(false, path + ".pre"), "savesys.dat"), "first");
    // The head ends at 4120, so this changes the second byte of the stored text, which the digest
    // covers.
    flipByte(path, 4121);

    DatabaseSecureStorage storage(false, path);
    CapturingSink log;
    EXPECT_NE(storage.verifyDigest(), 0);
    EXPECT_TRUE(log.contains("md5 error <" + path + ">"));
    EXPECT_EQ(storage.checkOrRepair(), 0);
    EXPECT_EQ(get(storage, "savesys.dat"), "first");

    // Both generations damaged: an empty container takes their place.
    flipByte(path, 4121);
    // The repair left .pre in place, so it has to be damaged as well before there is nothing to
    // restore from.
    flipByte(path + ".pre", 4121);
    EXPECT_EQ(storage.checkOrRepair(), DatabaseSecureStorage::kRecreated);
    EXPECT_EQ(storage.getContainerSize(), 4120);
}

// Lowers the largest file this process may write, as a full disk would stop
// it, and puts the limit back afterwards.
class ScopedFileSizeLimit {
public:
    // The signal is ignored before the limit drops, since SIGXFSZ ends the process by default;
    // ignored, the write fails with an error instead. Only the soft limit is lowered, because a
    // process without privileges could not raise the hard one again.
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undone in reverse: the limit goes up before the old handler returns, so the signal cannot
    // strike in between.
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(SecureStorageFile, FullDiskReportsTheWriteErrorAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.file("udat_t.bin");
    DatabaseSecureStorage storage(false, path);
    ASSERT_EQ(put(storage, "savesys.dat", "kept"), 0);
    {
        // 64 KiB leaves room for the small container but not for the 256 KiB entry, so the write
        // breaks off partway. The scope ends before the checks, which run without the limit.
        ScopedFileSizeLimit limit(64 * 1024);
        EXPECT_EQ(put(storage, "savesys.dat", std::string(256 * 1024, 'x')), ErrorCode::kUnknown);
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".bck"));
    // The failed write went to the temporary file, so the current container still has the earlier
    // entry.
    EXPECT_EQ(get(storage, "savesys.dat"), "kept");
}

TEST(SecureStorageFile, AFolderThatTakesNoFileReportsTheFileErrorNotDamage)
{
    // A folder in place of the temporary file refuses every write as a
    // read-only folder does, also to root.
    TempDir dir;
    const std::string path = dir.file("udat_t.bin");
    std::filesystem::create_directory(path + ".bck");
    CapturingSink log;
    // The constructor already tries to create the container, so the sink above has to be in place
    // first.
    DatabaseSecureStorage storage(false, path);
    EXPECT_FALSE(storage.createdNew());
    // The file error is passed on as it is. Reported as damage, it would suggest saves were lost
    // when the folder merely takes no file.
    EXPECT_EQ(storage.checkOrRepair(), ErrorCode::kUnknown);
    EXPECT_EQ(storage.loadDirectory(), ErrorCode::kUnknown);
    EXPECT_FALSE(log.contains("md5 error"));
    EXPECT_TRUE(log.contains("save container <" + path + "> could not be created: -11200"));
}

TEST(SecureStorageMemory, ChangesReachTheDiskOnlyOnCommit)
{
    TempDir dir;
    const std::string path = dir.file("udat_t.bin");
    DatabaseSecureStorage storage(true, path);
    EXPECT_FALSE(std::filesystem::exists(path));
    CapturingSink log;
    ASSERT_EQ(put(storage, "savesys.dat", "memory"), 0);
    // The size asked for is the 4120-byte head plus the six letters of "memory".
    EXPECT_TRUE(log.contains("onPrevWrite reqsize = 4126"));
    ASSERT_EQ(storage.commit(), 0);
    ASSERT_EQ(put(storage, "savesys.dat", "again"), 0);
    // Still the first commit's 4126 bytes, though the image already holds "again". The next commit
    // writes 4120 + 5 = 4125 and moves the 4126-byte file to .pre.
    EXPECT_EQ(fileBytes(path).size(), 4126u);
    ASSERT_EQ(storage.commit(), 0);
    EXPECT_EQ(fileBytes(path).size(), 4125u);
    EXPECT_EQ(fileBytes(path + ".pre").size(), 4126u);

    // A new object starts from the disk, so it shows what was committed and not the first object's
    // image.
    DatabaseSecureStorage reopened(true, path);
    EXPECT_FALSE(reopened.createdNew());
    EXPECT_EQ(get(reopened, "savesys.dat"), "again");
}

} // namespace
