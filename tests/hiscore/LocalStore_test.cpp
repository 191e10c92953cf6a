// The store client's local cloud files: a private folder of private files
// replaced whole, plain names only, links never followed, and the store's
// per-file and per-player limits with their log texts.
#include "hiscore/LocalStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "TempDir.h"

namespace {

using hiscore::IHiScore;
using hiscore::LocalStore;

unsigned modeOf(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? unsigned(status.st_mode & 07777) : 0u;
}

class LocalStoreTest : public ::testing::Test {
protected:
    bool save(const std::string& name, const std::string& bytes)
    {
        return store_.saveToCloud(name, bytes.data(), std::int32_t(bytes.size()));
    }
    std::string load(const std::string& name, std::int32_t capacity)
    {
        std::string out(std::size_t(capacity), '\0');
        out.resize(std::size_t(std::max(0, store_.loadFromCloud(name, out.data(), capacity))));
        return out;
    }

    dravel::test::TempDir dir_;
    const std::string folder_ = dir_.file("cloud");
    LocalStore store_{"steam", "76561", folder_};
};

TEST_F(LocalStoreTest, FilesAreKeptWholeAndPrivate)
{
    EXPECT_EQ(store_.getPlatformName(), "steam");
    EXPECT_EQ(store_.getPlayerId(), "76561");
    ASSERT_TRUE(save("udat_dev.bin", "first contents"));
    ASSERT_TRUE(save("udat_dev.bin", "second"));
    EXPECT_EQ(modeOf(folder_), 0700u);
    EXPECT_EQ(modeOf(folder_ + "/udat_dev.bin"), 0600u);
    // Only the file: its temporary name was renamed into place.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);

    std::int64_t time = 0;
    std::int32_t size = 0;
    ASSERT_EQ(store_.getCloudFileInfo("udat_dev.bin", time, size), 1);
    EXPECT_EQ(size, 6);
    struct stat status {};
    ASSERT_EQ(::stat((folder_ + "/udat_dev.bin").c_str(), &status), 0);
    EXPECT_EQ(time, std::int64_t(status.st_mtim.tv_sec));
    EXPECT_EQ(load("udat_dev.bin", 6), "second");
    EXPECT_EQ(load("udat_dev.bin", 3), "sec");
    EXPECT_EQ(load("missing.bin", 6), "");
    EXPECT_EQ(store_.getCloudFileInfo("missing.bin", time, size), IHiScore::kErrorNoCloudFile);
}

TEST_F(LocalStoreTest, OnlyPlainNamesAreStored)
{
    const std::string names[] = {"", ".", "..", "../escape", "a/b", "a\\b", ".hidden", std::string("a\0b", 3)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::int64_t time = 0;
        std::int32_t size = 0;
        EXPECT_FALSE(save(name, "x"));
        EXPECT_EQ(store_.getCloudFileInfo(name, time, size), IHiScore::kErrorNoCloudFile);
        EXPECT_EQ(load(name, 4), "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.file("escape")));
}

TEST_F(LocalStoreTest, LinksInTheFolderAreNotFollowed)
{
    const std::string outside = dir_.write("outside.txt", "secret");
    std::filesystem::create_directories(folder_);
    std::filesystem::create_symlink(outside, folder_ + "/linked.bin");
    std::int64_t time = 0;
    std::int32_t size = 0;
    EXPECT_EQ(store_.getCloudFileInfo("linked.bin", time, size), IHiScore::kErrorNoCloudFile);
    EXPECT_EQ(load("linked.bin", 16), "");
    // Saving replaces the link itself.
    ASSERT_TRUE(save("linked.bin", "mine"));
    EXPECT_EQ(dir_.read("outside.txt"), "secret");
    EXPECT_FALSE(std::filesystem::is_symlink(folder_ + "/linked.bin"));
}

TEST_F(LocalStoreTest, FileAndStorageLimits)
{
    dravel::test::CapturingSink sink;
    const std::vector<char> tooLarge(std::size_t(IHiScore::kMaxCloudBytes) + 1);
    EXPECT_FALSE(store_.saveToCloud("big.bin", tooLarge.data(), std::int32_t(tooLarge.size())));
    EXPECT_TRUE(sink.contains("saveToCloud: File size over! max 104857600 bytes"));
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/big.bin"));

    // Another file takes all but 10 bytes of the quota (sparse: only its size counts).
    ASSERT_TRUE(save("other.bin", "o"));
    std::filesystem::resize_file(folder_ + "/other.bin", std::uintmax_t(IHiScore::kMaxCloudBytes) - 10);
    EXPECT_FALSE(save("udat.bin", std::string(11, 'x')));
    EXPECT_TRUE(sink.contains("saveToCloud: Storage size over! max 104857600 bytes"));
    EXPECT_TRUE(save("udat.bin", std::string(10, 'x')));
    // A replaced file gives its own room back.
    EXPECT_TRUE(save("udat.bin", std::string(10, 'y')));
    EXPECT_TRUE(save("other.bin", std::string(20, 'z')));
}

} // namespace
